# The engine's layers, bottom to top: one folder of src/ each. The desktop build makes a
# library of each; the WebAssembly build compiles the same folders.
set(HORODISK_ENGINE_LAYERS platform geometry sketch view tools engine)
