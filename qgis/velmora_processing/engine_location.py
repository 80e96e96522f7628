"""Where the batch tool is: the provider's setting in Processing > Options,
else the VELMORA_CLI environment variable, else velmora-cli on the PATH."""

import os
import shutil

from qgis.core import QgsProcessingException

ENGINE_SETTING = "VELMORA_CLI"
ENGINE_NAME = "velmora-cli"

NOT_FOUND = (
    "The VELMORA batch tool (velmora-cli) was not found. Set its path in "
    "Processing > Options > Providers > VELMORA, or in the VELMORA_CLI environment "
    "variable, or install it on the PATH."
)


def configured_engine():
    """The path set in Processing > Options, or '' (also when Processing's
    configuration is not available, as in a bare script)."""
    try:
        from processing.core.ProcessingConfig import ProcessingConfig
    except ImportError:
        return ""
    value = ProcessingConfig.getSetting(ENGINE_SETTING)
    return str(value).strip() if value else ""


def _usable(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def find_engine(configured=None, environment=None, search=shutil.which):
    """The batch tool's path, or QgsProcessingException with a message saying
    where it was looked for. A path that is given but does not work is named
    rather than passed over, so that a typing error in the setting shows."""
    configured = configured_engine() if configured is None else configured
    environment = os.environ if environment is None else environment
    for origin, path in (
        ("set in Processing > Options > Providers > VELMORA", configured),
        ("named by the VELMORA_CLI environment variable", environment.get("VELMORA_CLI", "")),
    ):
        if path:
            if _usable(path):
                return path
            raise QgsProcessingException(
                f"The VELMORA batch tool {origin} does not exist or cannot be run: {path}"
            )
    found = search(ENGINE_NAME)
    if found:
        return found
    raise QgsProcessingException(NOT_FOUND)
