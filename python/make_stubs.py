"""Writes vornix.pyi from the built module's own parameter table, so editors
and type checkers know every parameter attribute with its range.

Usage: make_stubs.py MODULE_DIR OUTPUT"""

import os
import sys

HEADER = '''"""{doc}"""
# Generated from the module's parameter table at build time; do not edit.
import os
from typing import Dict, Optional, Tuple, Union

import numpy
import numpy.typing

__version__: str
PRESETS: Tuple[str, ...]

class ParameterWarning(UserWarning): ...

_Samples = numpy.typing.NDArray[Union[numpy.float32, numpy.float64]]
_Output = numpy.typing.NDArray[numpy.float32]
_Preset = Union[str, "os.PathLike[str]"]

class Vornix:
    """{class_doc}"""

    def __init__(self, sample_rate: float, *, channels: int = 2, block_size: int = 512,
                 tempo: Optional[float] = None, time_signature: Optional[Tuple[int, int]] = None) -> None: ...
    def process(self, samples: _Samples, *, tail: float = 0.0, reset: bool = True) -> _Output:
        """{process_doc}"""
    def load_preset(self, preset: _Preset) -> None:
        """{load_preset_doc}"""
    @property
    def parameters(self) -> Dict[str, Tuple[str, float, float, float, float]]: ...
    state: bytes
    tempo: Optional[float]
    time_signature: Optional[Tuple[int, int]]
    @property
    def sample_rate(self) -> float: ...
    @property
    def channels(self) -> int: ...
    @property
    def block_size(self) -> int: ...
'''

FOOTER = '''
def render(samples: _Samples, sample_rate: float, *, preset: Optional[_Preset] = None, state: Optional[bytes] = None,
           block_size: int = 512, tail: float = 0.0, tempo: Optional[float] = None,
           time_signature: Optional[Tuple[int, int]] = None, **parameters: float) -> _Output:
    """{render_doc}"""
'''


def main():
    module_dir, output = sys.argv[1], sys.argv[2]
    sys.path.insert(0, module_dir)
    import vornix

    text = HEADER.format(doc=vornix.__doc__, class_doc=vornix.Vornix.__doc__,
                         process_doc=vornix.Vornix.process.__doc__.splitlines()[-1].strip(),
                         load_preset_doc=vornix.Vornix.load_preset.__doc__.splitlines()[-1].strip())
    for parameter_id, (name, minimum, maximum, default, _) in vornix.Vornix(48000).parameters.items():
        text += f'    {parameter_id}: float\n'
        text += f'    """{name}: {minimum:g} to {maximum:g}, default {default:g}"""\n'
    text += FOOTER.format(render_doc=vornix.render.__doc__.splitlines()[-1].strip())

    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as stub:
        stub.write(text)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
