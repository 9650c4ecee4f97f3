# What a Java user reads instead of the C++ headers: the named codes hold the headers' values.
zembrix_jvm_scenario(java_constants FILTER "Families/JavaConstants.*")
