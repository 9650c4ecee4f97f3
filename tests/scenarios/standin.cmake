# The stand-in SDK on its own, without a JVM: linear symbols that zxing-cpp's own multi-symbol
# reading aborts on, the generated reading corpus, hostile input files and operations, and large and
# long documents, with the memory and time each may take.
file(GLOB ZEMBRIX_STANDIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/standin/*.cpp)
add_executable(standin_tests ${ZEMBRIX_STANDIN_TEST_SOURCES})
# The hostile files are written at test time with the codecs' own writers.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(ZLIB REQUIRED)
# The decoder itself, for what only its documents tell: the budget a page is admitted by, pages read
# in any order.
target_link_libraries(standin_tests PRIVATE ZembrixStandInControl ZembrixOrvantaRouter ZembrixBarcodeReader
  zembrix_reading_corpus zembrix_image_codec zembrix_warnings GTest::gtest_main PNG::PNG JPEG::JPEG TIFF::TIFF
  ZLIB::ZLIB)
# Large and long documents run on their own, beside the rest.
add_test(NAME standin COMMAND standin_tests --gtest_filter=-Documents.*)
add_test(NAME standin.documents COMMAND standin_tests --gtest_filter=Documents.*)
set_tests_properties(standin standin.documents PROPERTIES TIMEOUT 300)
if(ZEMBRIX_SANITIZE)
  # Freed memory waits in AddressSanitizer's quarantine, still resident: kept small, so that the
  # peak memory the tests measure is what the code holds.
  set_tests_properties(standin standin.documents PROPERTIES ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=4")
endif()
