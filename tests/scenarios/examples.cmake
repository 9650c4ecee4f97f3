# scripts/read-barcodes.sh and the example program behind it, run against this build: one table of
# cases (help, usage errors, the sample, folders, unreadable files, escaped texts and names, pages
# of the reading corpus).
add_executable(read_barcodes_command_tests ${CMAKE_CURRENT_LIST_DIR}/../command/ReadBarcodesCommandTest.cpp)
# Its PNGs and JPEGs are written with libpng and libjpeg, dim scans made of the reading corpus.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(read_barcodes_command_tests PRIVATE zembrix_barcode_images zembrix_reading_corpus zembrix_warnings
  GTest::gtest_main PNG::PNG JPEG::JPEG)
add_dependencies(read_barcodes_command_tests ZembrixBarcodeReaderJni zembrix-examples zembrix-sample-image)
add_test(NAME example.read-barcodes COMMAND read_barcodes_command_tests)
set_tests_properties(example.read-barcodes PROPERTIES
  ENVIRONMENT "ZEMBRIX_READ_BARCODES=${PROJECT_SOURCE_DIR}/scripts/read-barcodes.sh;ZEMBRIX_BUILD_DIR=${CMAKE_BINARY_DIR};JDK_JAVA_OPTIONS=-Xcheck:jni;JAVA_HOME=${JAVA_HOME};${ZEMBRIX_JAVA_TEST_ENVIRONMENT}"
  FAIL_REGULAR_EXPRESSION "${ZEMBRIX_JNI_FAILURES}"
  TIMEOUT 300)
