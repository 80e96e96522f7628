# Read by ctest after the discovered interoperability tests: the cases that
# take seconds each, labelled "slow" (ctest -LE slow leaves them out).
set_tests_properties(ViewshedAgainstGrass.NearlyEveryCellSeenOrHiddenAlike PROPERTIES LABELS slow)
