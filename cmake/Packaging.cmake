# The Debian package: `cmake --build build --target package` writes
# velmora_<version>_<arch>.deb (and velmora-mpi_<version>_<arch>.deb when the
# multi-machine program is built) into the build folder. Its dependencies are
# found by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "VELMORA developers")
# The package's contact: a reserved example domain, since lintian refuses the
# .local host of the About window's contact block.
set(CPACK_PACKAGE_CONTACT "VELMORA developers <dev@velmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL velmora)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_VELMORA_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_VELMORA_DESCRIPTION
  "rockfall reach maps by the cone (reach-angle) method
From every release cell of a source grid a downward cone of a chosen slope
is laid over a digital elevation model; every cell below a cone is
reachable. The result (the reach, the number of sources reaching each cell,
the block velocities or energies, or the cone envelope) is written as an
ESRI or Surfer ASCII grid that opens in any GIS.
.
This package holds the window (velmora), the batch tool (velmora-cli) and
an example project.")
# The QGIS Processing provider (velmora_processing) comes with the package
# and is of use only where QGIS is.
set(CPACK_DEBIAN_VELMORA_PACKAGE_SUGGESTS "qgis, python3-qgis")

if(TARGET velmora-mpi)
  list(APPEND CPACK_COMPONENTS_ALL mpi)
  set(CPACK_DEBIAN_MPI_PACKAGE_NAME velmora-mpi)
  set(CPACK_DEBIAN_MPI_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_MPI_DESCRIPTION
    "rockfall reach maps by the cone method, on several machines
The multi-machine program of VELMORA: runs a project's cone propagation
across the processes of an MPI job.")
endif()

include(CPack)
