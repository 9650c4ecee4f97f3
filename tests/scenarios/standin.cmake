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
# Long documents of a symbol a page are written with the benchmarks' document writers.
target_link_libraries(standin_tests PRIVATE zembrix_barcode_images)
# JPEG 2000 images for PDF pages are written with openjpeg, which MuPDF reads them with.
target_include_directories(standin_tests SYSTEM PRIVATE ${ZEMBRIX_OPENJP2_INCLUDE_DIR})
target_link_libraries(standin_tests PRIVATE ${ZEMBRIX_OPENJP2})
# Shapes of symbols are measured against zxing-cpp read directly.
target_link_libraries(standin_tests PRIVATE ZXing::ZXing)
target_compile_definitions(standin_tests PRIVATE ZX_USE_UTF8)
# The PDF renderer's own code (its page tree) is tested directly, with MuPDF.
target_link_libraries(standin_tests PRIVATE zembrix_pdf_rendering)
set(ZEMBRIX_STANDIN_ENVIRONMENT)
if(ZEMBRIX_SANITIZE)
  # Freed memory waits in AddressSanitizer's quarantine, still resident: kept small, so that the
  # peak memory the tests measure is what the code holds.
  set(ZEMBRIX_STANDIN_ENVIRONMENT ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=4")
endif()
add_test(NAME standin COMMAND standin_tests --gtest_filter=-*/HostileOperations.*:SettingsText.*:Documents.*:ReadingShapes.*:PdfPageBounds.*:PdfPageTrees.*)
set_tests_properties(standin PROPERTIES TIMEOUT 300 ${ZEMBRIX_STANDIN_ENVIRONMENT})
# Tables of symbol shapes, each image read by zxing-cpp too: beside the rest.
add_test(NAME standin.shapes COMMAND standin_tests --gtest_filter=ReadingShapes.*)
set_tests_properties(standin.shapes PROPERTIES TIMEOUT 600 ${ZEMBRIX_STANDIN_ENVIRONMENT})
# Large and long documents run on their own, beside the rest.
add_test(NAME standin.documents COMMAND standin_tests --gtest_filter=Documents.*)
set_tests_properties(standin.documents PROPERTIES TIMEOUT 300 ${ZEMBRIX_STANDIN_ENVIRONMENT})
# Settings text at its bounds parses and writes 16 MiB several times: beside the others.
add_test(NAME standin.settings_text COMMAND standin_tests --gtest_filter=SettingsText.*)
set_tests_properties(standin.settings_text PROPERTIES TIMEOUT 300)
# Each hostile operation is a test of its own, named after its case, with a timeout of its own
# beyond the time the case allows itself. Their times and memory were set for one case at a time
# beside other tests: the light ones run one at a time, and so do those that may take up to a
# gigabyte, in a lane of their own.
include(GoogleTest)
foreach(lane Light Heavy)
  gtest_discover_tests(standin_tests TEST_FILTER "${lane}/HostileOperations.*" TEST_PREFIX "standin."
    NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 RESOURCE_LOCK standin-hostile-${lane} ${ZEMBRIX_STANDIN_ENVIRONMENT})
endforeach()
# Fetchers while every allocation fails: a program of its own, which replaces the global allocation
# functions.
add_executable(standin_allocation_tests ${CMAKE_CURRENT_SOURCE_DIR}/allocation/FailingAllocationsTest.cpp)
target_include_directories(standin_allocation_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/standin)
target_link_libraries(standin_allocation_tests PRIVATE ZembrixOrvantaRouter ZembrixUtility ZembrixCore zembrix_warnings GTest::gtest_main
  PNG::PNG JPEG::JPEG TIFF::TIFF)
add_test(NAME standin.allocations COMMAND standin_allocation_tests)
set_tests_properties(standin.allocations PROPERTIES TIMEOUT 120 ${ZEMBRIX_STANDIN_ENVIRONMENT})
# PDF pages at their bounds and page trees run each case in a child process of its own, several at
# once, each killed past its cap: apart from the rest.
add_test(NAME standin.pdf_bounds COMMAND standin_tests --gtest_filter=PdfPageBounds.*)
set_tests_properties(standin.pdf_bounds PROPERTIES TIMEOUT 900 ${ZEMBRIX_STANDIN_ENVIRONMENT})
add_test(NAME standin.pdf_trees COMMAND standin_tests --gtest_filter=PdfPageTrees.*)
set_tests_properties(standin.pdf_trees PROPERTIES TIMEOUT 1200 ${ZEMBRIX_STANDIN_ENVIRONMENT})
