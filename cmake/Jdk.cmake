# Finds JDK 17: javac, jar and the JNI headers, plus libjvm for the tests that embed a JVM.
# A plain find_package(JNI) fails on these machines, so JAVA_HOME is derived from javac.

if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  find_program(ZEMBRIX_JAVAC javac REQUIRED)
  file(REAL_PATH "${ZEMBRIX_JAVAC}" _javac_real)
  get_filename_component(_javac_bin "${_javac_real}" DIRECTORY)
  get_filename_component(_jdk_home "${_javac_bin}" DIRECTORY)
  set(JAVA_HOME "${_jdk_home}" CACHE PATH "JDK used for the build")
elseif(NOT JAVA_HOME)
  set(JAVA_HOME "$ENV{JAVA_HOME}" CACHE PATH "JDK used for the build")
endif()
set(ENV{JAVA_HOME} "${JAVA_HOME}")

find_package(Java 17 REQUIRED COMPONENTS Development)
if(NOT Java_VERSION_MAJOR EQUAL 17)
  message(FATAL_ERROR "JDK 17 is required, found ${Java_VERSION_STRING} at ${JAVA_HOME}")
endif()
find_package(JNI 17 REQUIRED COMPONENTS JVM)
include(UseJava)

message(STATUS "JDK: ${JAVA_HOME}")
set(ZEMBRIX_JAVA "${Java_JAVA_EXECUTABLE}")
