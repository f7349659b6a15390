# The program's layers, bottom to top, each with the layers it builds on. A layer's headers are
# reached through an include folder of its own, <build>/layers/<layer>, that holds that layer
# alone; a target of a layer sees its own folder and, through the layers it links, the folders
# below it, so an include of a layer above it (or beside it) does not resolve.
set(ROT_LAYERS platform game archive checker probe writer actions app)
set(ROT_LAYER_USES_platform "")
set(ROT_LAYER_USES_game platform)
set(ROT_LAYER_USES_archive platform)
set(ROT_LAYER_USES_checker archive game)
set(ROT_LAYER_USES_probe game)
set(ROT_LAYER_USES_writer checker)
set(ROT_LAYER_USES_actions probe writer)
set(ROT_LAYER_USES_app actions)

set(ROT_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# The layers layer sees: itself and every layer below it that it builds on, directly or not.
function(rot_visible_layers layer out)
    set(visible ${layer})
    foreach(used IN LISTS ROT_LAYER_USES_${layer})
        rot_visible_layers(${used} below)
        list(APPEND visible ${below})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set(${out} ${visible} PARENT_SCOPE)
endfunction()

# A link in the include folder root to the source folder folder, made once per configure.
function(rot_link_folder root folder)
    if(NOT IS_SYMLINK ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
endfunction()

# The header of the platform's writing calls, which only the writer (and the tests of those
# calls) may include.
set(ROT_WRITER_DOOR platform/PlatformWrites.h)

# The platform's include folder as a folder of links, one per header, without the writer's door;
# the door gets a folder of its own (rot_open_writer_door).
function(rot_link_platform_headers)
    # A build folder of before kept one link for the whole folder: the link goes, never what
    # it leads to.
    if(IS_SYMLINK ${ROT_LAYER_ROOT}/platform/platform)
        file(REMOVE ${ROT_LAYER_ROOT}/platform/platform)
    endif()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/platform/*.h)
    foreach(header IN LISTS headers)
        if(header STREQUAL ROT_WRITER_DOOR)
            set(root ${ROT_LAYER_ROOT}/writer-door)
        else()
            set(root ${ROT_LAYER_ROOT}/platform)
        endif()
        if(NOT IS_SYMLINK ${root}/${header})
            get_filename_component(folder ${root}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# Lets target include the writer's door.
function(rot_open_writer_door target)
    target_include_directories(${target} PRIVATE ${ROT_LAYER_ROOT}/writer-door)
endfunction()

# Makes target part of layer: it sees the layer's include folder and links the layers it builds
# on.
function(rot_layer_target target layer)
    if(NOT layer IN_LIST ROT_LAYERS)
        message(FATAL_ERROR "${target}: ${layer} is not a layer")
    endif()
    # The folder holds this layer alone; the platform's without the writer's door.
    if(layer STREQUAL "platform")
        rot_link_platform_headers()
    else()
        rot_link_folder(${ROT_LAYER_ROOT}/${layer} ${layer})
    endif()
    target_include_directories(${target} PUBLIC ${ROT_LAYER_ROOT}/${layer})
    # Each layer's library has the layer's name.
    target_link_libraries(${target} PUBLIC ${ROT_LAYER_USES_${layer}})
endfunction()

# What is not a layer (tests, fixtures, benchmarks, fuzz targets) reaches its own headers through
# one folder of links; it sees the layers through the libraries it links.
function(rot_support_target target)
    set(root ${ROT_LAYER_ROOT}/support)
    foreach(folder tests fixtures bench fuzz)
        rot_link_folder(${root} ${folder})
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Says at configure time, naming the file, what the compiler would refuse later: a source of a
# layer that includes a layer it does not build on, or reaches out of its folder with "..".
function(rot_check_layer_includes)
    foreach(layer IN LISTS ROT_LAYERS)
        rot_visible_layers(${layer} visible)
        file(GLOB_RECURSE sources RELATIVE ${PROJECT_SOURCE_DIR}
             ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h)
        foreach(source IN LISTS sources)
            file(STRINGS ${PROJECT_SOURCE_DIR}/${source} includes REGEX "^#include \"")
            foreach(line IN LISTS includes)
                if(line MATCHES "^#include \"\\.\\.")
                    message(FATAL_ERROR "${source}: ${line}: a layer includes by its own folders")
                endif()
                if(line MATCHES "^#include \"([A-Za-z]+)/" AND CMAKE_MATCH_1 IN_LIST ROT_LAYERS
                   AND NOT CMAKE_MATCH_1 IN_LIST visible)
                    message(FATAL_ERROR
                        "${source}: ${line}: ${layer} does not build on ${CMAKE_MATCH_1}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()
