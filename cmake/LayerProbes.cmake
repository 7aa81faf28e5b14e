# Probes of the layering: one tiny source per (layer, header) pair that
# includes the header and is compiled with the layer's own include roots.
# They are not part of the build; the test layers_refuse_backward_includes
# builds each one and passes only if every allowed include compiles and every
# backward include fails because the header is not found. It also checks that
# the layers' sources name every header from the top of the tree, so that no
# relative include slips past the include roots.
set(stipple_probe_dir ${CMAKE_BINARY_DIR}/layer-probes)
file(REMOVE_RECURSE ${stipple_probe_dir})
set(stipple_probe_list ${stipple_probe_dir}/probes.txt)
file(WRITE ${stipple_probe_list} "")

# expect: "found" (the include must compile) or "refused" (must not be found).
function(stipple_layer_probe layer expect header)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
  set(source ${stipple_probe_dir}/${id}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  add_library(probe_${id} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(probe_${id} PRIVATE ${layer})
  file(APPEND ${stipple_probe_list} "probe_${id} ${expect} ${header}\n")
endfunction()

# The bottom: the engine knows neither the core nor the host interface; the
# host interface knows no other layer, not even the editor bases beside it.
stipple_layer_probe(stipple_dsp found dsp/NoiseDither.h)
stipple_layer_probe(stipple_dsp refused core/DitherEffect.h)
stipple_layer_probe(stipple_dsp refused host/EffectRecord.h)
stipple_layer_probe(stipple_host found host/EffectBase.h)
stipple_layer_probe(stipple_host refused core/DitherEffect.h)
stipple_layer_probe(stipple_host refused host/win/GuiEditorBase.h)
# The core sees the engine and the host interface, never the editor side.
stipple_layer_probe(stipple_core found core/DitherEffect.h)
stipple_layer_probe(stipple_core refused editor/DitherEditor.h)
stipple_layer_probe(stipple_core refused gui/GuiView.h)
stipple_layer_probe(stipple_core refused host/win/GuiEditorBase.h)
stipple_layer_probe(stipple_core refused driver/PluginHost.h)
# The driver serves the hosts above it and knows none of them.
stipple_layer_probe(stipple_driver found driver/PluginHost.h)
stipple_layer_probe(stipple_driver refused tools/stipple/StippleTool.h)
stipple_layer_probe(stipple_driver refused lv2/StippleInstance.h)
if(WIN32)
  stipple_layer_probe(stipple_module refused gui/Windows.h)
  # The toolkit knows nothing of the effect, its editor or the editor bases.
  stipple_layer_probe(stipple_gui found gui/GuiFrame.h)
  stipple_layer_probe(stipple_gui refused host/win/GuiEditorBase.h)
  stipple_layer_probe(stipple_gui refused host/EditorBase.h)
  stipple_layer_probe(stipple_gui refused core/DitherEffect.h)
  stipple_layer_probe(stipple_gui refused editor/GuiControl.h)
  stipple_layer_probe(stipple_editor_bases found host/win/InfoEditorBase.h)
  stipple_layer_probe(stipple_editor_bases refused editor/DitherEditor.h)
  stipple_layer_probe(stipple_editor_bases refused core/DitherEffect.h)
  stipple_layer_probe(stipple_editor found editor/DitherEditor.h)
  stipple_layer_probe(stipple_editor refused tools/testhost/TestHost.h)
endif()

add_test(NAME layers_refuse_backward_includes
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPROBES=${stipple_probe_list}
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} "-DLAYER_FOLDERS=dsp,host,core,module,gui,editor,driver,lv2"
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerProbes.cmake)
# The probes build in this build tree: no other test may run the build
# tool at the same time.
set_tests_properties(layers_refuse_backward_includes PROPERTIES RESOURCE_LOCK build_tree)
