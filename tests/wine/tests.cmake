# The Windows program and the Win32 backend under Wine, registered with the other
# tests (label wine): one MinGW-w64 build of tests/wine, then each part in its own
# X server and Wine prefix.
find_program(JESTRO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(JESTRO_WINE wine)
if(NOT JESTRO_MINGW_CXX OR NOT JESTRO_WINE)
  message(STATUS "No MinGW-w64 or Wine: the Wine tests are left out")
  return()
endif()

set(wine_dir ${CMAKE_CURRENT_LIST_DIR})
set(wine_build ${CMAKE_BINARY_DIR}/wine-tests)
set(wine_run bash ${wine_dir}/run)

# Alone: a build on every core would make the timed tests beside it late.
add_test(NAME wine.build COMMAND ${wine_run} build ${wine_build})
set_tests_properties(wine.build PROPERTIES FIXTURES_SETUP wine_build RUN_SERIAL TRUE TIMEOUT 900
  LABELS wine)

add_test(NAME wine.program_file COMMAND /usr/bin/python3 ${wine_dir}/check_exe.py
  ${wine_build}/jestro/app/win32/Jestro.exe ${PROJECT_SOURCE_DIR}/res/heart.xpm
  ${PROJECT_VERSION})
add_test(NAME wine.backend COMMAND ${wine_run} session wine ${wine_build}/backend_test.exe)
add_test(NAME wine.contract COMMAND ${wine_run} session wine ${wine_build}/contract_win32.exe
  --gtest_brief=1)
add_test(NAME wine.prank COMMAND ${wine_run} session /usr/bin/python3 -B ${wine_dir}/prank_test.py
  ${wine_build}/jestro/app/win32/Jestro.exe ${CMAKE_BINARY_DIR}/wine-shots)
set_tests_properties(wine.program_file wine.backend wine.contract wine.prank PROPERTIES
  FIXTURES_REQUIRED wine_build TIMEOUT 300 LABELS wine)
# Where the controls stand: the forms' description the build writes.
set_tests_properties(wine.prank PROPERTIES ENVIRONMENT JESTRO_LAYOUT=${JESTRO_LAYOUT_JSON})
# Alone too: the whole timeline under Wine, beside every end-to-end test, runs late.
set_tests_properties(wine.prank PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)

# The renderer's text against the Windows program's, label by label, in the
# screenshots the whole prank left.
add_test(NAME wine.text COMMAND bash -c
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/qt/lsan.supp \"$1\" \"$2\" >\"$2.log\" 2>&1 && /usr/bin/python3 \"$3\" \"$4\" \"$2\""
  text $<TARGET_FILE:jestro_shots> ${CMAKE_BINARY_DIR}/wine-qt-shots ${wine_dir}/compare_text.py
  ${CMAKE_BINARY_DIR}/wine-shots)
set_tests_properties(wine.prank PROPERTIES FIXTURES_SETUP wine_shots)
set_tests_properties(wine.text PROPERTIES FIXTURES_REQUIRED "wine_build;wine_shots" TIMEOUT 120
  LABELS wine ENVIRONMENT JESTRO_LAYOUT=${JESTRO_LAYOUT_JSON})
