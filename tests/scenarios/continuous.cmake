# Continuous capturing: the stand-in router's threads, and the peers that carry its callbacks to Java.

# The unit tests encode their barcode images with the control library.
target_link_libraries(framework_unit_tests PRIVATE ZembrixStandInControl)

# The JUnit suites count JNI global references through the control library.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../control/JniReferencesControl.cpp)

# Ten thousand callbacks from eight worker threads; nothing may be left behind.
zembrix_junit_suite(continuous_stress PACKAGE com.zembrix.stress)
