# The engine's layers, bottom to top: one folder of src/ and one library each, on every
# target (the desktop and WebAssembly alike). Each row names the layers that layer's files
# include, and the library links exactly those: the pixel rasteriser and the geometry stand
# side by side, neither uses the other. scripts/check_layers.sh reads this table: a file may
# include only from its own layer and the layers its row names, and a row may name only
# layers on a lower floor.
set(HORODISK_ENGINE_LAYERS platform raster geometry sketch view tools engine)
set(HORODISK_DEPS_platform "")
set(HORODISK_DEPS_raster platform)
set(HORODISK_DEPS_geometry platform)
set(HORODISK_DEPS_sketch geometry platform)
set(HORODISK_DEPS_view sketch raster geometry platform)
set(HORODISK_DEPS_tools view sketch geometry platform)
set(HORODISK_DEPS_engine tools view sketch geometry platform)
