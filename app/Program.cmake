# The program: the main window's library (tests build it too) and build/bin/tavrin. The user guide
# ships beside the program as bin/doc/guide.md with its pictures.
file(GLOB TAVRIN_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM TAVRIN_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
tavrin_library(tavrin_app SOURCES ${TAVRIN_APP_SOURCES}
  DEPS tavrin_control tavrin_board tavrin_ui tavrin_settings_dialog tavrin_settings tavrin_statistics
       tavrin_autoplay tavrin_capture tavrin_studiowin tavrin_studio tavrin_vision tavrin_x11 tavrin_log Qt6::Widgets)
set_target_properties(tavrin_app PROPERTIES AUTOMOC ON)
# `tavrin --version` prints the project's version.
target_compile_definitions(tavrin_app PRIVATE TAVRIN_VERSION="${PROJECT_VERSION}")
# The Wayland desktop and whichever of its backends this machine could build.
target_link_libraries(tavrin_app PUBLIC tavrin_wayland)
if(TARGET tavrin_wlroots)
  target_link_libraries(tavrin_app PUBLIC tavrin_wlroots)
  target_compile_definitions(tavrin_app PRIVATE TAVRIN_HAVE_WLROOTS=1)
endif()
if(TARGET tavrin_portal)
  target_link_libraries(tavrin_app PUBLIC tavrin_portal)
  target_compile_definitions(tavrin_app PRIVATE TAVRIN_HAVE_PORTAL=1)
endif()

add_executable(tavrin ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(tavrin PRIVATE tavrin_app)

set(_guide_commands COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:tavrin>/doc)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/guide.md)
  list(APPEND _guide_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${PROJECT_SOURCE_DIR}/docs/guide.md $<TARGET_FILE_DIR:tavrin>/doc/guide.md)
endif()
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images)
  list(APPEND _guide_commands COMMAND ${CMAKE_COMMAND} -E copy_directory
       ${PROJECT_SOURCE_DIR}/docs/images $<TARGET_FILE_DIR:tavrin>/doc/images)
endif()
# The default start-up sound beside the program in the build tree (installed to share/tavrin).
list(APPEND _guide_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
     ${PROJECT_SOURCE_DIR}/res/sounds/Ondrel.wav $<TARGET_FILE_DIR:tavrin>/Ondrel.wav)
add_custom_command(TARGET tavrin POST_BUILD ${_guide_commands} VERBATIM)
