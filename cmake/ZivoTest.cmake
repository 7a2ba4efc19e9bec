# zivo_add_test(NAME SOURCES...): one Qt Test executable run by CTest offscreen. The test support
# library it links turns on test-mode standard paths, so that no test touches a real home.
function(zivo_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE zivo_testsupport)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZIVO_HOME=;LC_ALL=C.UTF-8"
    TIMEOUT 600)
endfunction()
