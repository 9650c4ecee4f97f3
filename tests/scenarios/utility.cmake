# The utility module: start-up with the full Java layer, without one class, and before any load.
set(ZEMBRIX_JAR_WITHOUT_FILE_FETCHER ${CMAKE_BINARY_DIR}/java/zembrix-without-file-fetcher.jar)
add_custom_command(OUTPUT ${ZEMBRIX_JAR_WITHOUT_FILE_FETCHER}
  COMMAND ${CMAKE_COMMAND} -DJAR=${Java_JAR_EXECUTABLE} -DINPUT=${ZEMBRIX_JAR}
          -DOUTPUT=${ZEMBRIX_JAR_WITHOUT_FILE_FETCHER} -DREMOVE=com/zembrix/utility/FileFetcher.class
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/strip-file-fetcher -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/StripJar.cmake
  DEPENDS zembrix ${ZEMBRIX_JAR} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/StripJar.cmake)
add_custom_target(zembrix-utility-test-jars ALL DEPENDS ${ZEMBRIX_JAR_WITHOUT_FILE_FETCHER})
add_dependencies(framework_jvm_tests zembrix-utility-test-jars)

zembrix_jvm_scenario(utility FILTER "UtilityTables.*")
zembrix_jvm_scenario(utility_without_file_fetcher FILTER "UtilityTablesWithoutFileFetcher.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_FILE_FETCHER}:${ZEMBRIX_TESTS_JAR}")
zembrix_jvm_scenario(utility_before_load FILTER "UtilityBeforeLoad.*" ONLOAD 0)

# The stand-in utility library on its own (tests/standin).
target_link_libraries(standin_tests PRIVATE ZembrixUtility)

# The image natives: ImageIO, ImageDrawer and ImageProcessor through the real library.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/UtilityControlJni.cpp)
zembrix_junit_suite(utility PACKAGE com.zembrix.utility)
