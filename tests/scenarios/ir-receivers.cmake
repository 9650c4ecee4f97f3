# Intermediate-result receivers on the router and the router's managers: the stand-in's manager in
# unit, the bridge's peer, natives and managers from Java in junit.ir_receivers.

# The control library calls the receiver peers as the SDK does; it reads their records.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../control/ReceiverControlJni.cpp)
target_include_directories(ZembrixStandInControl PRIVATE ${PROJECT_SOURCE_DIR}/jni ${PROJECT_SOURCE_DIR}/jni/shares
                           ${PROJECT_SOURCE_DIR}/jni/core ${PROJECT_SOURCE_DIR}/jni/router ${JNI_INCLUDE_DIRS})

zembrix_junit_suite(ir_receivers PACKAGE com.zembrix.receivers)
