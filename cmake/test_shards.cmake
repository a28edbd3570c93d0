# Shards of each test executable's two groups (window tests: ".ui") and their seconds as last
# measured one after another; CTest starts the costly shards first. Unlisted groups run as one.
set(varnu_test_groups
  shell.ui 8 350    compute 8 300     shell 4 190       astrometry 6 180  imagemodel 4 130
  review.ui 4 110   tracker 2 60      reports 2 55      tools 1 35        orbits 1 35
  review 1 30       solve_service 1 30 viewer.ui 2 40   satellites 1 27   tracker.ui 1 25
  foundation 1 25   astrometry.ui 1 23 improc 1 23      viewer 1 20       reports.ui 1 16
  foundation.ui 1 15 orbits.ui 1 13   satellites.ui 1 13 imagemodel.ui 1 13)
while(varnu_test_groups)
  list(POP_FRONT varnu_test_groups group shards seconds)
  set(VARNU_SHARDS_${group} ${shards})
  set(VARNU_COST_${group} ${seconds})
endwhile()
