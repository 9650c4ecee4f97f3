# Intermediate results of the barcode module: its elements, units and their values, and the units
# a capture hands a receiver. The JUnit cases run in junit.barcode (and the dispatch's in
# junit.core), the jvm cases in jvm.barcode, the stand-in's in unit.

# The control library's part for the barcode units.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/BarcodeUnitControlJni.cpp)
