#!/bin/bash
# The tracker search of one night on a Slurm cluster with Debian's Open MPI:
#   VARNU_MPI=/opt/varnu/bin/varnu_mpi VARNU_DATA_DIR=/shared/varnu_data \
#     sbatch varnu_mpi.sbatch /shared/night /shared/night_o
# The image folder, the data folder and the output folder must be on a file system every node
# sees; the output folder holds track_list_all.trk and tracks_ascii_all.csv at the end.
#SBATCH --job-name=varnu_mpi
#SBATCH --ntasks=16
#SBATCH --cpus-per-task=4
#SBATCH --output=varnu_mpi_%j.log
set -euo pipefail
night=${1:?usage: sbatch varnu_mpi.sbatch <image folder> <output folder>}
out=${2:?usage: sbatch varnu_mpi.sbatch <image folder> <output folder>}
mkdir -p "$out"
# mpirun takes its hosts from the allocation; one rank a task, a thread per CPU of the task.
exec mpirun -np "${SLURM_NTASKS:-1}" "${VARNU_MPI:-varnu_mpi}" "$night" "$out" \
  "${SLURM_CPUS_PER_TASK:-1}"
