# Shards and expected seconds (on one core) of each test executable's two groups; measured.
