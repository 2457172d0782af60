#!/usr/bin/env python3
"""Writes src/app/arranque.ld: the program's functions that run from its
start to the first paint of the main window, gathered in one place of the
executable.

The kernel maps an executable's code in blocks of 64 KB around each page
first touched, so start-up functions spread over the whole binary made
nearly all of it resident. Gathered, they take a fraction of the pages.

Run after `make bench` (Release build with the benchmarks) whenever the
start-up path has changed much; a function missing from the list still
works, it only lies with the rest of the code:

    bench/orden_arranque.py build-bench/Quillane
"""

import os
import re
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'app', 'arranque.ld')

HEADER = """\
/* Functions that run from the program's start to the first paint of the
   main window, kept together at the front of the code so that start-up
   touches as few pages of the executable as it can. Written by
   bench/orden_arranque.py from a run under callgrind; a name that no longer
   exists matches nothing and is harmless. */
SECTIONS
{
  .text.arranque :
  {
    *crt1.o(.text) *crti.o(.text) *crtbegin*.o(.text)
    *(.text.startup .text.startup.*)
"""

FOOTER = """\
  }
}
INSERT BEFORE .text;
"""


def functions_run(callgrind_file, executable):
    """Names of the functions of `executable` that ran, sorted: all of them
    are touched at start-up, so their order matters little, and a sorted
    list changes only where the start-up path has. Callgrind does not always
    tell which object a function's code lies in, so every function it names
    is looked up among the executable's own."""
    defined = set(subprocess.run(['nm', '--defined-only', '--format=just-symbols', executable],
                                 check=True, capture_output=True, text=True).stdout.split())
    seen, order = set(), []
    name_re = re.compile(r'^c?fn=\(\d+\) (.*)$')
    with open(callgrind_file) as profile:
        for line in profile:
            match = name_re.match(line.rstrip('\n'))
            if not match:
                continue
            function = match.group(1).split("'")[0]  # callgrind marks recursion as 'N
            if function in defined and function not in seen:
                seen.add(function)
                order.append(function)
    return sorted(order)


def section_names(function):
    """The sections a function's code may lie in, after the compiler's way of
    naming them: one section a function, `.text.<name>`, except that
    - a constructor or destructor whose complete and base object versions are
      one body lies in the base version's section (C2, D2);
    - a thunk that adjusts `this` for a virtual call lies in the section of
      the function it calls when that one is inline;
    - the cold part of a function (`<name>.cold`) lies in
      `.text.unlikely.<name>`."""
    if function.endswith('.cold'):
        return ['unlikely.' + function[:-len('.cold')]]
    names = [function]
    thunk = re.match(r'_ZT(?:h|v|c)(?:n?\d+_)+(.*)$', function)
    if thunk:
        names.append('_Z' + thunk.group(1))
    for name in list(names):
        base = re.sub(r'C1(?=[EI])|D1(?=E)', lambda m: m.group(0)[0] + '2', name, count=1)
        if base != name:
            names.append(base)
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    executable = os.path.join(folder, 'quillane')
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, 'config', 'sisTRELUX')
        os.makedirs(config)
        with open(os.path.join(config, 'Quillane.conf'), 'w') as settings:
            settings.write('[ZireZuzuz]\nGeneral\\PrimerUso29=false\nGeneral\\PrimerUso=false\n')
        runtime = os.path.join(work, 'run')
        os.mkdir(runtime, 0o700)
        program = os.path.join(work, 'Quillane')
        subprocess.run(['cp', '-r', folder, program], check=True)
        profile = os.path.join(work, 'callgrind.out')
        environment = dict(os.environ, QT_QPA_PLATFORM='offscreen', XDG_CONFIG_HOME=os.path.join(work, 'config'),
                           XDG_RUNTIME_DIR=runtime, QUILLANE_CARPETA_PROGRAMA=program,
                           QUILLANE_BENCH_SALIR_TRAS_PINTAR='1')
        subprocess.run(['valgrind', '--tool=callgrind', '--demangle=no', '--callgrind-out-file=' + profile,
                        os.path.join(program, 'quillane')],
                       env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        names = [n for n in functions_run(profile, os.path.join(program, 'quillane'))
                 if re.fullmatch(r'[A-Za-z_][A-Za-z0-9_.$]*', n)]
    if not any(n.startswith('_ZN13TfrmPrincipal') for n in names):
        sys.exit('The program did not reach its main window under callgrind; nothing written.')
    with open(SCRIPT, 'w') as script:
        script.write(HEADER)
        for name in names:
            for section in section_names(name):
                script.write('    *(.text.%s)\n' % section)
        script.write(FOOTER)
    print('%d functions written to %s' % (len(names), os.path.normpath(SCRIPT)))


if __name__ == '__main__':
    main()
