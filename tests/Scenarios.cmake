# One ctest entry per process: loader answers, class tables and bindings are fixed once per JVM.

zembrix_jvm_scenario(startup FILTER "Startup.*:LoaderCheck.*:ThreadContext.*:ClassCache.*:NativeExceptions.*"
  JVM_OPTIONS -Dcom.zembrix.kex.enabled=false -Dcom.zembrix.mav.library=/nonexistent/libZembrixCodeParserJni.so)
zembrix_jvm_scenario(missing_class FILTER "MissingClass.*" CLASSPATH "${ZEMBRIX_JAR_WITHOUT_KEX}:${ZEMBRIX_TESTS_JAR}")
zembrix_jvm_scenario(before_load FILTER "BeforeLoad.*" ONLOAD 0)
zembrix_jvm_scenario(peers FILTER "Peer.*:DelayValue.*")
zembrix_jvm_scenario(core_tables FILTER "CoreClassTables.*")
zembrix_jvm_scenario(core_tables_without_vector4 FILTER "CoreTablesWithoutVector4.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_VECTOR4}:${ZEMBRIX_TESTS_JAR}")

zembrix_junit_suite(core PACKAGE com.zembrix.core)

# The router: its class tables at load, the natives' trailing counts, settings and templates.
zembrix_jvm_scenario(router FILTER "RouterTables.*:RouterNatives.*")
zembrix_jvm_scenario(router_without_buffered_items FILTER "RouterTablesWithoutBufferedItems.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_BUFFERED_ITEMS}:${ZEMBRIX_TESTS_JAR}")
zembrix_junit_suite(router PACKAGE com.zembrix.pul)

# Java arrays and strings; the function tables' mechanism on tables made for the test.
zembrix_jvm_scenario(arrays FILTER "JavaArrays.*:JavaStrings.*")
zembrix_jvm_scenario(tables FILTER "FunctionTables.*" JVM_OPTIONS -Dcom.zembrix.kex.enabled=false)
# The code parser's table, bound once per process from a stand-in sibling library.
zembrix_jvm_scenario(mav_bound FILTER "CodeParserBound.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandInPartial>
              -Dzembrix.test.mav.full=$<TARGET_FILE:ZembrixCodeParserStandIn>)
zembrix_jvm_scenario(mav_disabled FILTER "CodeParserDisabled.*"
  JVM_OPTIONS -Dcom.zembrix.mav.enabled=false -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandIn>)
zembrix_jvm_scenario(mav_partial FILTER "CodeParserPartial.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandInPartial>)
