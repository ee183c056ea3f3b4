#!/usr/bin/env python3
"""Writes the device definition files of data/Lib from avr-libc's device headers.

Run by hand when the device list or avr-libc changes (needs avr-gcc and avr-libc):

    python3 tools/device_files/make_device_files.py [output folder]

With --check FOLDER it writes nothing and fails when a file in FOLDER differs from what it would
write (exit 1), or skips when avr-gcc is not installed (exit 77); the test suite runs it so.

The preprocessor of avr-gcc resolves each device's header exactly as a C program for that device
sees it (<avr/io.h> with -mmcu); the defines of the device header, portpins.h and common.h are then
sorted into the sections of the file, in this order:

  .VECTORS  RESET = 0 and every <name>_vect as its word address in program memory (vector number
            times the vector size in words)
  .IODEF    every _SFR_IO8/_SFR_IO16 register (and alias of one) as its I/O address, every
            _SFR_MEM8/_SFR_MEM16 register as its data address (an I/O address where it lies in
            $20..$5F)
  .BITDEF   every other number 0..7: the register bits and the port pin names of portpins.h
  .CPUDEF   the device constants (RAMSTART, RAMEND, XRAMEND, FLASHEND, E2END, E2PAGESIZE,
            SPM_PAGESIZE, the signature, the sleep modes, the fuse bits and defaults),
            VECTORS_SIZE, the vector table size in bytes, CONSTSECTIONADDR, where the constant
            section starts (the byte address right after the vector table), and CPUHASSPH, 1 when
            the stack pointer has a high byte (SPH), else 0
  .CODEDEF  ADVANCEDLPM 1 when the device has LPM Rd,Z+

A name defined twice keeps its first definition; the others are listed as comment lines at the
end of the file. Vectors come first, so INT0, PCINT0 or ADC name the interrupt vector, not the
bit or register of the same name. Left out: the deprecated SIG_* vector names, the *_vect_num
numbers, names beginning with "_", the register aliases XL..ZH (r26..r31) and the C address
macros (AVR_*_ADDR); anything else that fits no section is listed in a comment.
"""

import os
import re
import shutil
import subprocess
import sys

# (avr-gcc -mmcu name, device name, file name). Devices with more than 128 KB of flash are left
# out: their return addresses take 3 bytes, which the generated code does not handle.
DEVICES = [
    ("atmega8", "ATmega8"),
    ("atmega16", "ATmega16"),
    ("atmega32", "ATmega32"),
    ("atmega48", "ATmega48"),
    ("atmega88", "ATmega88"),
    ("atmega168", "ATmega168"),
    ("atmega328p", "ATmega328P"),
    ("atmega164p", "ATmega164P"),
    ("atmega324p", "ATmega324P"),
    ("atmega644p", "ATmega644P"),
    ("atmega1284p", "ATmega1284P"),
    ("atmega1280", "ATmega1280"),
    ("attiny13", "ATtiny13"),
    ("attiny2313", "ATtiny2313"),
    ("attiny25", "ATtiny25"),
    ("attiny45", "ATtiny45"),
    ("attiny85", "ATtiny85"),
]

MAX_FLASH = 128 * 1024

LINE_MARKER = re.compile(r'^# \d+ "([^"]*)"')
DEFINE = re.compile(r'^#define ([A-Za-z_][A-Za-z0-9_]*)(\(| |$)(.*)$')
SFR = re.compile(r'^_SFR_(IO|MEM)(8|16|32)\s*\((.*)\)$')
VECTOR = re.compile(r'^_VECTOR\s*\((\d+)\)$')
# Numeric constants that describe the device rather than a register bit.
CPU_CONSTANT = re.compile(r'^((E2|FLASH|RAM|XRAM)[A-Z0-9]*|SPM_PAGESIZE|FUSE_MEMORY_SIZE|'
                          r'SIGNATURE_\d|SLEEP_MODE_\w+|FUSE_\w+|[LHE]FUSE_DEFAULT)$')
# A fuse bit of fuse.h: the fuse byte with that bit cleared.
FUSE_BIT = re.compile(r'\(\s*unsigned char\s*\)\s*~\s*_BV\s*\(\s*(\d+)\s*\)')
SECTIONS = ("VECTORS", "IODEF", "BITDEF", "CPUDEF", "CODEDEF")
INTEGER = re.compile(r'^(0[xX][0-9A-Fa-f]+|\d+)[uUlL]*$')


def preprocess(mcu):
    """The defines that <avr/io.h> makes for mcu: (name, value, header file) in order, and the
    compiler's own predefined names."""
    result = subprocess.run(
        ["avr-gcc", "-mmcu=" + mcu, "-E", "-dD", "-x", "c", "-"],
        input="#include <avr/io.h>\n", capture_output=True, text=True, check=True)
    defines, builtins = [], {}
    current = ""
    for line in result.stdout.splitlines():
        marker = LINE_MARKER.match(line)
        if marker:
            current = marker.group(1)
            continue
        match = DEFINE.match(line)
        if not match or match.group(2) == "(":
            continue  # function-like macros are no definitions
        name, value = match.group(1), match.group(3).strip()
        if current.startswith("<"):
            builtins[name] = value
        else:
            defines.append((name, value, os.path.basename(current)))
    return defines, builtins


def strip_parens(text):
    text = text.strip()
    while text.startswith("(") and text.endswith(")") and balanced(text[1:-1]):
        text = text[1:-1].strip()
    return text


def balanced(text):
    depth = 0
    for c in text:
        depth += c == "("
        depth -= c == ")"
        if depth < 0:
            return False
    return depth == 0


class Resolver:
    """Evaluates a define's value: a register, a vector, an integer or nothing usable."""

    def __init__(self, macros):
        self.macros = macros

    def classify(self, value, depth=0):
        value = strip_parens(FUSE_BIT.sub(lambda m: str(0xFF & ~(1 << int(m.group(1)))), value))
        if depth > 20 or not value:
            return None
        sfr = SFR.match(value)
        if sfr:
            address = self.integer(sfr.group(3), depth + 1)
            return None if address is None else ("io" if sfr.group(1) == "IO" else "mem", address)
        vector = VECTOR.match(value)
        if vector:
            return ("vector", int(vector.group(1)))
        if value in self.macros:
            return self.classify(self.macros[value], depth + 1)
        number = self.integer(value, depth + 1)
        return None if number is None else ("int", number)

    def integer(self, text, depth):
        """Integer arithmetic of literals and names; None for anything else (casts, strings)."""
        tokens = re.findall(r"0[xX][0-9A-Fa-f]+[uUlL]*|\d+[uUlL]*|[A-Za-z_]\w*|<<|>>|\S", text)
        expression = []
        for token in tokens:
            if INTEGER.match(token):
                expression.append(str(int(token.rstrip("uUlL"), 0)))
            elif re.match(r"[A-Za-z_]", token):
                if token not in self.macros or depth > 20:
                    return None
                kind = self.classify(self.macros[token], depth + 1)
                if kind is None or kind[0] != "int":
                    return None
                expression.append(str(kind[1]))
            elif token in ("+", "-", "*", "/", "<<", ">>", "|", "&", "~", "(", ")"):
                expression.append("//" if token == "/" else token)
            else:
                return None
        if not expression:
            return None
        try:
            return int(eval(" ".join(expression), {"__builtins__": {}}))
        except Exception:
            return None


class DeviceFile:
    def __init__(self, device):
        self.device = device
        self.sections = {name: [] for name in SECTIONS}
        self.names = {}  # name -> section of its first definition
        self.collisions = []
        self.skipped = []  # defines that fit no section: (name, value)

    def add(self, section, name, value, note=""):
        if name in self.names:
            if self.names[name] == section and any(
                    n == name and v == value for n, v, _ in self.sections[section]):
                return  # the same definition again (an alias of one register)
            self.collisions.append((name, section, value, self.names[name]))
            return
        self.names[name] = section
        self.sections[section].append((name, value, note))

    def lines(self):
        out = [
            "; Device definitions of the " + self.device,
            "; Written by tools/device_files/make_device_files.py from avr-libc's device header.",
            ".DEVICE " + self.device,
        ]
        for section in SECTIONS:
            out.append("")
            out.append("." + section)
            for name, value, note in self.sections[section]:
                text = ".EQU %s = %s" % (name, format_value(section, value))
                out.append(text + ("\t; " + note if note else ""))
        if self.skipped:
            out.append("")
            out.append("; Defined by avr-libc but fitting no section:")
            for name, value in self.skipped:
                out.append(";   %s %s" % (name, value))
        if self.collisions:
            out.append("")
            out.append("; Names defined twice; the first definition is kept:")
            for name, section, value, first in self.collisions:
                out.append(";   %s = %s under .%s (kept the one under .%s)"
                           % (name, format_value(section, value), section, first))
        return out


def format_value(section, value):
    if section in ("IODEF", "CPUDEF") and value >= 0:
        return "$%02X" % value if value < 0x100 else "$%04X" % value if value < 0x10000 else "$%X" % value
    return str(value)


def build(mcu, device):
    defines, builtins = preprocess(mcu)
    macros = {}
    for name, value, _ in defines:
        macros[name] = value
    resolver = Resolver(macros)

    device_header = None
    for name, value, header in defines:
        if name == "_AVR_IOXXX_H_":
            device_header = value.strip('"')
    taken_headers = {"portpins.h", "common.h"}

    flash_end = resolver.integer("FLASHEND", 0)
    if flash_end is None or flash_end + 1 > MAX_FLASH:
        raise SystemExit("%s: more than 128 KB of flash, not supported" % device)

    vectors = {}
    for name, value, header in defines:
        kind = resolver.classify(value)
        if name.endswith("_vect") and kind and kind[0] == "vector":
            vectors.setdefault(name[:-5], kind[1])
    vector_count = max(vectors.values()) + 1 if vectors else 1
    vectors_size = resolver.integer("_VECTORS_SIZE", 0) or 2 * vector_count
    vector_words = vectors_size // vector_count // 2

    out = DeviceFile(device)
    # Vectors first: where a vector and a register or bit share a name, the name means the vector
    # (a vector entry at a register's address would be wrong code on the chip).
    out.add("VECTORS", "RESET", 0)
    for name, number in sorted(vectors.items(), key=lambda item: (item[1], item[0])):
        out.add("VECTORS", name, number * vector_words, "vector %d" % number)

    for name, value, header in defines:
        from_device = header == device_header or header.startswith("io") and header != "io.h"
        if not (from_device or header in taken_headers) or name.startswith("_"):
            continue
        kind = resolver.classify(value)
        if kind is None or kind[0] == "vector" or name.endswith("_vect_num"):
            continue
        if kind[0] in ("io", "mem"):
            address = kind[1]
            if kind[0] == "mem" and 0x20 <= address < 0x60:
                kind = ("io", address - 0x20)
            if kind[0] == "io" and 0 <= kind[1] <= 0x3F or kind[0] == "mem" and kind[1] >= 0x60:
                out.add("IODEF", name, kind[1])
            else:
                out.skipped.append((name, value))
            continue
        number = kind[1]
        if CPU_CONSTANT.match(name):
            if from_device:
                out.add("CPUDEF", name, number)
        elif 0 <= number <= 7:
            out.add("BITDEF", name, number)
        else:
            out.skipped.append((name, value))

    for required in ("RAMSTART", "RAMEND", "FLASHEND", "E2END"):
        if required not in out.names:
            raise SystemExit("%s: avr-libc defines no %s" % (device, required))
    out.add("CPUDEF", "VECTORS_SIZE", vectors_size)
    # Constants go right after the vector table unless a program places them itself; the
    # compiler's CONST line and the assembler both take this as a byte address.
    out.add("CPUDEF", "CONSTSECTIONADDR", vectors_size)
    # Devices with at most 256 bytes of stack space have no SPH: the runtime library reads and
    # writes only SPL there.
    out.add("CPUDEF", "CPUHASSPH", 1 if out.names.get("SPH") == "IODEF" else 0)
    if "__AVR_HAVE_LPMX__" in builtins:
        out.add("CODEDEF", "ADVANCEDLPM", 1)
    return out


def device_text(mcu, device):
    return "\r\n".join(build(mcu, device).lines()) + "\r\n"


def check(folder):
    if shutil.which("avr-gcc") is None:
        print("avr-gcc is not installed: device files not checked")
        return 77
    stale = []
    for mcu, device in DEVICES:
        path = os.path.join(folder, device + ".inc")
        try:
            with open(path, "rb") as f:
                current = f.read().decode("ascii")
        except OSError:
            current = None
        if current != device_text(mcu, device):
            stale.append(path)
    for path in stale:
        print("differs from avr-libc's header: " + path)
    if not stale:
        print("%d device files match avr-libc" % len(DEVICES))
    return 1 if stale else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        return check(sys.argv[2])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "Lib")
    os.makedirs(folder, exist_ok=True)
    for mcu, device in DEVICES:
        device_file = build(mcu, device)
        path = os.path.join(folder, device + ".inc")
        with open(path, "wb") as f:
            f.write(("\r\n".join(device_file.lines()) + "\r\n").encode("ascii"))
        counts = ", ".join("%s %d" % (s, len(v)) for s, v in device_file.sections.items())
        print("%s: %s; %d collisions, %d skipped" % (path, counts, len(device_file.collisions),
                                                      len(device_file.skipped)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
