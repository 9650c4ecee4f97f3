# The example program behind scripts/read-barcodes.sh reads every barcode of the sample image.
add_test(NAME example.read-barcodes
  COMMAND ${CMAKE_COMMAND} -DJAVA=${ZEMBRIX_JAVA} "-DCLASSPATH=${ZEMBRIX_JAR}:${ZEMBRIX_EXAMPLES_JAR}"
          -DLIBRARY=$<TARGET_FILE:ZembrixBarcodeReaderJni> -DIMAGE=${ZEMBRIX_SAMPLE_IMAGE}
          -P ${CMAKE_CURRENT_LIST_DIR}/../cmake/RunReadBarcodesExample.cmake)
set_tests_properties(example.read-barcodes PROPERTIES
  ENVIRONMENT "${ZEMBRIX_JAVA_TEST_ENVIRONMENT}"
  FAIL_REGULAR_EXPRESSION "${ZEMBRIX_JNI_FAILURES}"
  TIMEOUT 120)
