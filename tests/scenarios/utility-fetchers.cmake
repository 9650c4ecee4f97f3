# The utility module's image sources and cross filter: the directory and file fetchers, Java
# proactive adapters and the multi-frame cross filter, fed to routers through the real library.
zembrix_junit_suite(utility_fetchers PACKAGE com.zembrix.fetchers)
