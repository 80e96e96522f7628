# Read by ctest after the discovered tests: the cases that take seconds each,
# labelled "slow" so that ctest -LE slow runs the rest in seconds. The whole
# suite (scripts/test.sh, CI) runs them all.
set(velmora_slow_cases
    FastEngine.MatchesTheReferenceOnWideRowsCrossedByWalls
    FastEngine.MatchesTheReferenceWithEveryInstructionSetOfTheMachine
    DashNames.AHelpRequestBesideNamesIsWrongUsage
    DemNodata.ToolsTakeTheHolesAsTheSourcesNodata)
foreach(name ${velmora_slow_cases})
  set_tests_properties(${name} PROPERTIES LABELS slow)
endforeach()
