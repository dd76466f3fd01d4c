# The audio tests read the mixer's own state (volumes, what plays), so they link SDL2_mixer; the
# engine's runtime load of the same soname then finds this one already mapped.
target_link_libraries(test_engine_audio PRIVATE PkgConfig::SDL2MIXER)
