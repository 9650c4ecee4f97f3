# One ctest entry per process: loader answers, class tables and bindings are fixed once per JVM.

zembrix_jvm_scenario(startup FILTER "Startup.*:LoaderCheck.*:ThreadContext.*:ClassCache.*:NativeExceptions.*"
  JVM_OPTIONS -Dcom.zembrix.kex.enabled=false -Dcom.zembrix.mav.library=/nonexistent/libZembrixCodeParserJni.so)
zembrix_jvm_scenario(missing_class FILTER "MissingClass.*" CLASSPATH "${ZEMBRIX_JAR_WITHOUT_KEX}:${ZEMBRIX_TESTS_JAR}")
zembrix_jvm_scenario(before_load FILTER "BeforeLoad.*" ONLOAD 0)
zembrix_jvm_scenario(peers FILTER "Peer.*:DelayValue.*")
zembrix_jvm_scenario(core_tables FILTER "CoreClassTables.*")
zembrix_jvm_scenario(core_tables_without_vector4 FILTER "CoreTablesWithoutVector4.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_VECTOR4}:${ZEMBRIX_TESTS_JAR}")
# Geometry converters that no native reaches yet, with the Java classes' natives registered.
zembrix_jvm_scenario(geometry FILTER "GeometryConverters.*")

zembrix_junit_suite(core PACKAGE com.zembrix.core)

# The router: its class tables at load, the natives' trailing counts, settings and templates.
zembrix_jvm_scenario(router FILTER "RouterTables.*:RouterNatives.*")
zembrix_jvm_scenario(router_without_buffered_items FILTER "RouterTablesWithoutBufferedItems.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_BUFFERED_ITEMS}:${ZEMBRIX_TESTS_JAR}")
zembrix_junit_suite(router PACKAGE com.zembrix.pul)
# libjpeg's own memory cap: a decoder buffer sized from a header alone fails there instead of
# growing to what the header claims.
set_property(TEST junit.router APPEND PROPERTY ENVIRONMENT "JPEGMEM=64m")
# Java captured results made from native ones: a multi-page array whose element fails, and counts.
zembrix_jvm_scenario(captured_results FILTER "CapturedResultArrays.*:CapturedResultCounts.*")

# Java arrays and strings; the function tables' mechanism on tables made for the test.
zembrix_jvm_scenario(arrays FILTER "JavaArrays.*:JavaStrings.*")
zembrix_jvm_scenario(tables FILTER "FunctionTables.*:DirectTableEntries.*" JVM_OPTIONS -Dcom.zembrix.kex.enabled=false)
# The code parser's table, bound once per process from a stand-in sibling library.
zembrix_jvm_scenario(mav_bound FILTER "CodeParserBound.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandInPartial>
              -Dzembrix.test.mav.full=$<TARGET_FILE:ZembrixCodeParserStandIn>)
# The three lazily bound tables: bound from stand-in sibling libraries (Java's checks load the
# partial ones, the bridge is then pointed at the full ones), switched off in Java, partial, missing.
zembrix_jvm_scenario(lazy_bound FILTER "LazyTablesBound.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandInPartial>
              -Dcom.zembrix.suh.library=$<TARGET_FILE:ZembrixDocumentNormalizerStandInPartial>
              -Dcom.zembrix.nio.library=$<TARGET_FILE:ZembrixLabelRecognizerStandInPartial>
              -Dzembrix.test.mav.full=$<TARGET_FILE:ZembrixCodeParserStandIn>
              -Dzembrix.test.suh.full=$<TARGET_FILE:ZembrixDocumentNormalizerStandIn>
              -Dzembrix.test.nio.full=$<TARGET_FILE:ZembrixLabelRecognizerStandIn>)
zembrix_jvm_scenario(lazy_disabled FILTER "CodeParserDisabled.*:LazyTablesDisabled.*:SettingsEntries.*"
  JVM_OPTIONS -Dcom.zembrix.mav.enabled=false -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandIn>
              -Dcom.zembrix.suh.enabled=false -Dcom.zembrix.suh.library=$<TARGET_FILE:ZembrixDocumentNormalizerStandIn>
              -Dcom.zembrix.nio.enabled=false -Dcom.zembrix.nio.library=$<TARGET_FILE:ZembrixLabelRecognizerStandIn>)
zembrix_jvm_scenario(lazy_partial FILTER "CodeParserPartial.*:LazyTablesPartial.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandInPartial>
              -Dcom.zembrix.suh.library=$<TARGET_FILE:ZembrixDocumentNormalizerStandInPartial>
              -Dcom.zembrix.nio.library=$<TARGET_FILE:ZembrixLabelRecognizerStandInPartial>)
zembrix_jvm_scenario(lazy_missing FILTER "LazyTablesMissing.*:SettingsEntries.*"
  JVM_OPTIONS -Dcom.zembrix.suh.library=/nonexistent/libZembrixDocumentNormalizerJni.so
              -Dcom.zembrix.nio.library=/nonexistent/libZembrixLabelRecognizerJni.so)

# Images and tags across the boundary, copied and shared; the item-type dispatch, with the code
# parser's table bound from its stand-in.
zembrix_jvm_scenario(images FILTER "ImageCopies.*:ImageTags.*:NativeImages.*:ResultItems.*"
  JVM_OPTIONS -Dcom.zembrix.mav.library=$<TARGET_FILE:ZembrixCodeParserStandIn>)

# The barcode module: its class tables at load, with the full Java layer and without one class; its
# converters; the image-processing table's element maker. The JUnit suite reads barcodes that the
# stand-in decodes from images encoded at test time.
zembrix_jvm_scenario(barcode FILTER "BarcodeTables.*:BarcodeDetails.*:BarcodeConverters.*:PredetectedRegionElements.*")
zembrix_jvm_scenario(barcode_without_qr_details FILTER "BarcodeTablesWithoutQRDetails.*"
  CLASSPATH "${ZEMBRIX_JAR_WITHOUT_QR_DETAILS}:${ZEMBRIX_TESTS_JAR}")
zembrix_junit_suite(barcode PACKAGE com.zembrix.kex)
