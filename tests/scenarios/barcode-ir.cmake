# Intermediate results of the barcode module: its elements, units and their values, and the units
# a capture hands an observer. The JUnit cases run in junit.barcode (and the dispatch's in
# junit.core), the jvm cases in jvm.barcode, the stand-in's in unit.

# The control library's part for the barcode units reaches the stand-in router's capture hook.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/BarcodeUnitControlJni.cpp)
target_include_directories(ZembrixStandInControl PRIVATE ${PROJECT_SOURCE_DIR}/sdk/src/orvantarouter)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(ZembrixStandInControl PRIVATE nlohmann_json::nlohmann_json)
