# Simplified settings: the stand-in router's view of its templates and the barcode task's filters
# run in the unit tests; here the converters with the Java classes, without the sibling libraries
# (switched off, or missing), and the JUnit suite of settings and their effect on captures.
zembrix_jvm_scenario(settings_converters FILTER "SettingsConverters.*")
zembrix_jvm_scenario(settings_siblings_disabled FILTER "SettingsWithoutSiblings.*"
  JVM_OPTIONS -Dcom.zembrix.suh.enabled=false -Dcom.zembrix.suh.library=$<TARGET_FILE:ZembrixDocumentNormalizerStandIn>
              -Dcom.zembrix.nio.enabled=false -Dcom.zembrix.nio.library=$<TARGET_FILE:ZembrixLabelRecognizerStandIn>)
zembrix_jvm_scenario(settings_siblings_missing FILTER "SettingsWithoutSiblings.*"
  JVM_OPTIONS -Dcom.zembrix.suh.library=/nonexistent/libZembrixDocumentNormalizerJni.so
              -Dcom.zembrix.nio.library=/nonexistent/libZembrixLabelRecognizerJni.so)
zembrix_junit_suite(settings PACKAGE com.zembrix.settings)
