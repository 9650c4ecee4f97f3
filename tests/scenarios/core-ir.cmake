# Intermediate results of the core: units, elements, text zones, extra info, observation
# parameters and the receiver template. The JUnit cases run in junit.core.

# The control library's part that makes the stand-in core's units and elements.
target_sources(ZembrixStandInControl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/control/UnitControlJni.cpp)
target_include_directories(ZembrixStandInControl PRIVATE ${PROJECT_SOURCE_DIR}/sdk/include)

zembrix_jvm_scenario(intermediate_results FILTER "IntermediateResultEntries.*:ReceiverTemplate.*")

# The stand-in router's capture hook, tested without a JVM.
target_include_directories(framework_unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/sdk/src/orvantarouter)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(framework_unit_tests PRIVATE nlohmann_json::nlohmann_json)
