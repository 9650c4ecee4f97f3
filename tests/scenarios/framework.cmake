# The framework's own scenarios: failures inside the function tables' implementations.
zembrix_jvm_scenario(framework FILTER "TableImplementations.*")
