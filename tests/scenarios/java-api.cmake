# What a Java user reads instead of the C++ headers: the named codes hold the headers' values.
zembrix_jvm_scenario(java_constants FILTER "Families/JavaConstants.*")

# The Java layer's Javadoc under every doclint check: a public or protected member without its
# comment, a parameter or answer it does not describe, or a broken reference fails.
add_test(NAME javadoc
  COMMAND ${Java_JAVADOC_EXECUTABLE} -Xdoclint:all -Werror -quiet -notimestamp --release 17 -encoding UTF-8
          -d ${CMAKE_BINARY_DIR}/javadoc -sourcepath ${PROJECT_SOURCE_DIR}/java/src -subpackages com.zembrix)
