# The compile settings every target of the project shares. Each target links
# rovuzu_build_settings PRIVATE (rovuzu_apply_build_settings below does it for all of them), so
# nothing of it leaks to a consumer.
add_library(rovuzu_build_settings INTERFACE)

# Headers are addressed from src/ ("platform/system/paths.h"): that is the one include root of
# the project's own code.
target_include_directories(rovuzu_build_settings INTERFACE ${CMAKE_SOURCE_DIR}/src)

# All the common warnings; those the code is clean of are errors, one by one, so that a newer
# compiler's new warnings do not break the build. Warnings that depend on the optimiser
# (maybe-uninitialized, array-bounds, stringop-*) or on the Qt version (deprecated-declarations)
# stay warnings.
target_compile_options(rovuzu_build_settings INTERFACE
  -Wall -Wextra
  -Werror=return-type
  -Werror=format -Werror=format-security
  -Werror=reorder
  -Werror=parentheses
  -Werror=switch
  -Werror=unused-result
  -Werror=unused-value
  -Werror=unused-label
  -Werror=unused-variable
  -Werror=delete-non-virtual-dtor
  -Werror=mismatched-new-delete
  -Werror=dangling-else
  -Werror=misleading-indentation
  -Werror=pessimizing-move
  -Werror=redundant-move
  -Werror=empty-body
  -Werror=address
  -Werror=nonnull
  -Werror=init-self
  -Werror=catch-value
  -Werror=class-memaccess
  -Werror=deprecated-copy
  -Werror=implicit-fallthrough
  -Werror=cast-function-type
  -Werror=int-in-bool-context
  -Werror=bool-compare
  -Werror=logical-not-parentheses
  -Werror=tautological-compare
  -Werror=sequence-point
  -Werror=sizeof-pointer-div
  -Werror=sizeof-pointer-memaccess
  -Werror=memset-elt-size)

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
