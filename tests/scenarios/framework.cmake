# The framework's own scenarios: failures inside the function tables' implementations.
zembrix_jvm_scenario(framework FILTER "TableImplementations.*")
# The Java layer in a child class loader only: the class path holds neither jar.
zembrix_jvm_scenario(child_loader FILTER "ChildClassLoader.*" CLASSPATH /nonexistent ONLOAD 0
  JVM_OPTIONS -Dzembrix.test.childJars=${ZEMBRIX_JAR}:${ZEMBRIX_TESTS_JAR}
              -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandIn>)
# One-time steps whose Java calls come back into the same step; nothing loads the bridge first.
zembrix_jvm_scenario(reentry FILTER "ReentrantSteps.*" ONLOAD 0)
