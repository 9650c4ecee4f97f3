# The example program behind scripts/read-barcodes.sh reads every barcode of the sample image.
set(env "")
if(ZEMBRIX_SANITIZE)
  list(APPEND env "LD_PRELOAD=${ZEMBRIX_ASAN_RUNTIME}:${ZEMBRIX_CXX_RUNTIME}" ${ZEMBRIX_JVM_ASAN_OPTIONS})
endif()
add_test(NAME example.read-barcodes
  COMMAND ${CMAKE_COMMAND} -DJAVA=${ZEMBRIX_JAVA} "-DCLASSPATH=${ZEMBRIX_JAR}:${ZEMBRIX_EXAMPLES_JAR}"
          -DLIBRARY=$<TARGET_FILE:ZembrixBarcodeReaderJni> -DIMAGE=${ZEMBRIX_SAMPLE_IMAGE}
          -P ${CMAKE_CURRENT_LIST_DIR}/../cmake/RunReadBarcodesExample.cmake)
set_tests_properties(example.read-barcodes PROPERTIES
  ENVIRONMENT "${env}"
  FAIL_REGULAR_EXPRESSION "${ZEMBRIX_JNI_FAILURES}"
  TIMEOUT 120)
