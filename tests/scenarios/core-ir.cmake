# Intermediate results of the core: units, elements, text zones, extra info, observation
# parameters and the receiver template. The JUnit cases run in junit.core.

# The control library's part that makes the stand-in core's units and elements.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/UnitControlJni.cpp)
target_include_directories(ZembrixStandInControl PRIVATE ${PROJECT_SOURCE_DIR}/sdk/include)

zembrix_jvm_scenario(intermediate_results FILTER "IntermediateResultEntries.*:ReceiverTemplate.*")
