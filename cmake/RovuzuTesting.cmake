# rovuzu_add_test(NAME <name> LABEL <subsystem> [<more labels> ...] SOURCES ... LIBS ...
#                 [MAIN core|gui|widgets] [ENV k=v ...] [TIMEOUT s] [WRAPPER command ...]
#                 [DEPENDS target ...])
# MAIN gives the test program the shared main of tests/support with that Qt application
# (QCoreApplication, QGuiApplication or an offscreen QApplication) and a fresh program folder;
# without it the program runs GoogleTest's own main and makes no application.
# WRAPPER runs the test inside another command, e.g. its own D-Bus session: dbus-run-session --
# DEPENDS names what must be built before the test runs (the programs it starts, the sounds it
# plays); a target this configuration does not make (the content, the sounds) is left out.
# Every test runs with the offscreen platform.
function(rovuzu_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;MAIN" "LABEL;SOURCES;LIBS;ENV;WRAPPER;DEPENDS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES ROVUZU_TEST_CODE ON)
  if(T_MAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rovuzu_test_main_${T_MAIN} rovuzu_test_support GTest::gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rovuzu_test_support GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
      ROVUZU_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
      ROVUZU_BUILD_DIR="${CMAKE_BINARY_DIR}")
  foreach(dep IN LISTS T_DEPENDS)
    if(TARGET ${dep})
      add_dependencies(${T_NAME} ${dep})
    endif()
  endforeach()
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
      LABELS "${T_LABEL}"
      TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;ROVUZU_DATA=${ROVUZU_DATA_DIR};${T_ENV}")
endfunction()
