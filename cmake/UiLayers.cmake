# The widget libraries, one per src/<folder>/ui, in layers from the bottom up.
# Each library links, and its sources include, only the layers below it; the
# folders of one layer (joined by commas) use neither one another. Read by the
# build (Q3Helpers.cmake) and by the include check (CheckUiLayers.cmake).
set(Q3_UI_LAYERS platform masters fields pages "commands,printing" app)

# The layer (0 at the bottom) of a ui folder; -1 for a folder in no layer.
function(q3_ui_layer folder out)
    set(index 0)
    foreach(layer ${Q3_UI_LAYERS})
        string(REPLACE "," ";" folders "${layer}")
        if(folder IN_LIST folders)
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# The folders of one layer.
function(q3_ui_layer_folders index out)
    list(GET Q3_UI_LAYERS ${index} layer)
    string(REPLACE "," ";" folders "${layer}")
    set(${out} ${folders} PARENT_SCOPE)
endfunction()
