# The utility module: start-up with the full Java layer, without one class, and before any load.
zembrix_jar_without(ZEMBRIX_JAR_WITHOUT_FILE_FETCHER file-fetcher com/zembrix/utility/FileFetcher.class)

zembrix_jvm_scenario(utility FILTER "UtilityTables.*")
zembrix_jvm_scenario(utility_without_file_fetcher FILTER "UtilityTablesWithoutFileFetcher.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_FILE_FETCHER}:${ZEMBRIX_TESTS_JAR}")
zembrix_jvm_scenario(utility_before_load FILTER "UtilityBeforeLoad.*" ONLOAD 0)

# The stand-in utility library on its own (tests/standin).
target_link_libraries(standin_tests PRIVATE ZembrixUtility)

# The image natives: ImageIO, ImageDrawer and ImageProcessor through the real library.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/UtilityControlJni.cpp)
zembrix_junit_suite(utility PACKAGE com.zembrix.utility)
