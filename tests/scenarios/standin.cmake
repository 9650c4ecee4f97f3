# The stand-in SDK on its own, without a JVM: linear symbols that zxing-cpp's own multi-symbol
# reading aborts on, the generated reading corpus, and hostile input files and operations with the
# memory and time each may take.
file(GLOB ZEMBRIX_STANDIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/standin/*.cpp)
add_executable(standin_tests ${ZEMBRIX_STANDIN_TEST_SOURCES})
# The hostile files are written at test time with the codecs' own writers.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
target_link_libraries(standin_tests PRIVATE ZembrixStandInControl ZembrixOrvantaRouter ZembrixBarcodeReader
  zembrix_reading_corpus zembrix_warnings GTest::gtest_main PNG::PNG JPEG::JPEG TIFF::TIFF)
set(ZEMBRIX_STANDIN_ENVIRONMENT)
if(ZEMBRIX_SANITIZE)
  # Freed memory waits in AddressSanitizer's quarantine, still resident: kept small, so that the
  # peak memory the tests measure is what the code holds.
  set(ZEMBRIX_STANDIN_ENVIRONMENT ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=4")
endif()
add_test(NAME standin COMMAND standin_tests --gtest_filter=-*/HostileOperations.*)
set_tests_properties(standin PROPERTIES TIMEOUT 300 ${ZEMBRIX_STANDIN_ENVIRONMENT})
# Each hostile operation is a test of its own, named after its case, with a timeout of its own
# beyond the time the case allows itself. Those that may take up to a gigabyte run one at a time.
include(GoogleTest)
gtest_discover_tests(standin_tests TEST_FILTER "Light/HostileOperations.*" TEST_PREFIX "standin." NO_PRETTY_VALUES
  DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${ZEMBRIX_STANDIN_ENVIRONMENT})
gtest_discover_tests(standin_tests TEST_FILTER "Heavy/HostileOperations.*" TEST_PREFIX "standin." NO_PRETTY_VALUES
  DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 RESOURCE_LOCK standin-gigabyte ${ZEMBRIX_STANDIN_ENVIRONMENT})
