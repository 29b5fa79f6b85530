# The engine's layers, bottom to top: one folder of src/ each. The desktop build makes a
# library of each; the WebAssembly build compiles the same folders. The pixel rasteriser
# (raster) stands beside the geometry: neither uses the other.
set(HORODISK_ENGINE_LAYERS platform raster geometry sketch view tools engine)
