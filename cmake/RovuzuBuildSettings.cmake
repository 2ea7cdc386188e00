# The compile settings every target of the project shares. Each target links
# rovuzu_build_settings PRIVATE (rovuzu_apply_build_settings below does it for all of them), so
# nothing of it leaks to a consumer.
add_library(rovuzu_build_settings INTERFACE)

# Headers are addressed from src/ ("platform/system/paths.h"): that is the one include root of
# the project's own code.
target_include_directories(rovuzu_build_settings INTERFACE ${CMAKE_SOURCE_DIR}/src)

# All the common warnings. The code is clean of them; each one that does not depend on the
# optimiser (maybe-uninitialized, array-bounds, stringop-*, restrict) or on the Qt version
# (deprecated-declarations) is an error, named one by one, so that a newer compiler's new
# warnings do not break the build.
target_compile_options(rovuzu_build_settings INTERFACE
  -Wall -Wextra
  -Werror=return-type -Werror=switch -Werror=implicit-fallthrough
  -Werror=format -Werror=format-security
  -Werror=reorder -Werror=init-self -Werror=missing-field-initializers
  -Werror=parentheses -Werror=dangling-else -Werror=misleading-indentation -Werror=empty-body
  -Werror=sign-compare -Werror=type-limits -Werror=bool-compare -Werror=bool-operation
  -Werror=int-in-bool-context -Werror=logical-not-parentheses -Werror=tautological-compare
  -Werror=sequence-point -Werror=char-subscripts -Werror=comment
  -Werror=unused-result -Werror=unused-value -Werror=unused-label -Werror=unused-variable
  -Werror=unused-function -Werror=unused-parameter -Werror=unused-but-set-variable
  -Werror=unused-but-set-parameter -Werror=unused-local-typedefs
  -Werror=ignored-qualifiers -Werror=cast-function-type
  -Werror=delete-non-virtual-dtor -Werror=mismatched-new-delete -Werror=class-memaccess
  -Werror=deprecated-copy -Werror=pessimizing-move -Werror=redundant-move
  -Werror=range-loop-construct -Werror=catch-value
  -Werror=address -Werror=nonnull -Werror=nonnull-compare
  -Werror=sizeof-pointer-div -Werror=sizeof-pointer-memaccess -Werror=sizeof-array-div
  -Werror=memset-elt-size)

# Debug information stays in a .dwo file beside each object instead of being copied into every
# program that links it, and all of it is kept compressed: each test program links most of the
# libraries, and with the whole debug information inside, the test programs alone took about
# 5 GB, more than a build machine may have free. gdb reads split and compressed debug information.
target_compile_options(rovuzu_build_settings INTERFACE
  "$<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<CONFIG:Debug,RelWithDebInfo>>:-gsplit-dwarf;-gz>")
target_link_options(rovuzu_build_settings INTERFACE
  "$<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<CONFIG:Debug,RelWithDebInfo>>:LINKER:--compress-debug-sections=zlib>")

# Qt's stricter string and container forms. Texts from char literals are made explicit
# (QStringLiteral, u"...", QLatin1String) in the program's code; the tests build their fixtures
# from plain literals throughout and keep the implicit conversion.
target_compile_definitions(rovuzu_build_settings INTERFACE
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ROVUZU_TEST_CODE>>>:QT_NO_CAST_FROM_ASCII>
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_FOREACH)

# Links the settings into every library and program defined below `dir`.
function(rovuzu_apply_build_settings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${t} PRIVATE rovuzu_build_settings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    rovuzu_apply_build_settings(${sub})
  endforeach()
endfunction()
