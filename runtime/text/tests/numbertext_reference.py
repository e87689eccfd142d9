#!/usr/bin/env python3
"""Writes numbertext_reference.txt: Str and Val of many doubles and texts, as
Python computes them, for numbertext_reference_test.cpp to compare with.

Python's own float formatting and parsing are correctly rounded (ties to
even on the exact binary value), so they serve as the reference for the
runtime's digits.  Run again after a change of the rules below; the values
come from a fixed seed, so the table only changes when the rules do.

    python3 numbertext_reference.py [OUTPUT]
"""
import math
import random
import re
import struct
import sys
from decimal import Decimal, getcontext
from pathlib import Path

STR_COUNT = 100_000
rng = random.Random(20261212)


def bits(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def from_bits(b):
    return struct.unpack('<d', struct.pack('<Q', b & 0xFFFFFFFFFFFFFFFF))[0]


def next_up(x):
    return math.nextafter(x, math.inf)


def next_down(x):
    return math.nextafter(x, -math.inf)


# -- the language's rules, written out again from their description ---------

def str_text(x):
    """Str: 7 decimals, fixed for 0 and 0.00001 <= |x| <= 1000000 (trailing
    zeros and point dropped), otherwise exponent form; infinities and NaN as
    inf, -inf and nan."""
    if math.isnan(x):
        return 'nan'
    if math.isinf(x):
        return 'inf' if x > 0 else '-inf'
    if x == 0:
        return '0'
    if 0.00001 <= abs(x) <= 1000000:
        t = '%.7f' % x
        t = t.rstrip('0')
        return t[:-1] if t.endswith('.') else t
    return '%.7e' % x


DECIMAL = re.compile(rb'[ \t\n\v\f\r]*([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)')
RADIX = {ord('b'): 2, ord('B'): 2, ord('h'): 16, ord('H'): 16, ord('o'): 8, ord('O'): 8}


def val(text):
    """Val of the bytes text."""
    if len(text) >= 2 and text[0] == ord('&'):
        radix = RADIX.get(text[1])
        if radix is None:
            return 0.0
        v = 0
        for c in text[2:]:
            try:
                d = int(chr(c), 16)
            except ValueError:
                continue
            if d < radix:
                v = (v * radix + d) & 0xFFFFFFFF
        return float(v - (1 << 32) if v >= 1 << 31 else v)
    m = DECIMAL.match(text.split(b'\0', 1)[0])
    return float(m.group(1)) if m else 0.0


# -- values for Str ---------------------------------------------------------

def any_bits():
    return from_bits(rng.getrandbits(64))


def with_exponent(lo, hi):
    """A random double whose binary exponent field lies in lo .. hi."""
    e = rng.randint(lo, hi)
    return from_bits(rng.choice((0, 1 << 63)) | e << 52 | rng.getrandbits(52))


def decimal_like():
    """What programs hold: a few significant digits at some scale."""
    digits = rng.randint(1, 9)
    return rng.choice((1, -1)) * rng.randint(1, 10 ** digits) * 10.0 ** rng.randint(-12, 12)


def fixed_tie():
    """An odd number of 1/256ths: exactly halfway at the 7th decimal."""
    k = rng.randrange(1, 256 * 1000000, 2)
    return rng.choice((1, -1)) * k / 256


def exponent_tie():
    """A 9-digit integer ending in 5 (or 8 digits and a half), scaled by a
    power of two or ten that keeps it exact: halfway at the 8th digit."""
    n = rng.randrange(100000005, 1000000000, 10)
    choice = rng.randrange(3)
    if choice == 0:
        x = n * 10.0 ** rng.randint(0, 7)
    elif choice == 1:
        x = n / 10  # 8 digits and a half: exact
    else:
        x = n * 2.0 ** rng.randint(-30, 30)
    return rng.choice((1, -1)) * x


def near_decimal_tie():
    """Nearest double to a decimal that is halfway at the 7th decimal or
    8th digit: which side it rounds to depends on its binary value."""
    digits = rng.randint(1, 8)
    frac = rng.randrange(0, 10 ** 7)
    text = '%d.%07d5e%d' % (rng.randint(0, 10 ** digits - 1), frac, rng.randint(-20, 20))
    x = float(text)
    return rng.choice((x, next_up(x), next_down(x), -x))


def fixed_values():
    v = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324, 2.2250738585072014e-308,
         next_down(2.2250738585072014e-308), 1.7976931348623157e308, -1.7976931348623157e308,
         0.00001, next_up(0.00001), next_down(0.00001), 1000000.0, next_up(1000000.0),
         next_down(1000000.0), 999999.99999995, 999999.9999999, 0.000009999999, 0.00000999999995,
         1234567.0, 2.5, 1.5, 100.0, 1 / 3, 2 / 3, 0.1, 0.7, 1e22, 1e23, 9.999999995e22, 0.5e-7,
         0.15e-6, 0.25e-6, 1e-7, 9.99999995, 9.999999949999, 0.000015, 0.0000155]
    for k in range(-2000, 2001):
        v.append(float(2 ** 53 + k))
        v.append(-float(2 ** 53 + k))
    for k in range(60):
        v.append(float(2 ** 53 - 2 ** k))
        v.append(float(2 ** 63 + 2 ** (k + 11)))
    for e in range(-325, 309):
        for s in ('1e%d', '5e%d', '9.9999999e%d', '1.23456785e%d'):
            v.append(float(s % e))
    return v


def str_values():
    v = fixed_values()
    kinds = [(any_bits, 15), (lambda: with_exponent(0, 0), 6), (lambda: with_exponent(1, 60), 4),
             (lambda: with_exponent(1990, 2046), 6), (lambda: with_exponent(990, 1060), 14),
             (decimal_like, 15), (fixed_tie, 12), (exponent_tie, 12), (near_decimal_tie, 12),
             (lambda: float(rng.randint(-10 ** 7, 10 ** 7)), 4)]
    total = sum(w for _, w in kinds)
    rest = STR_COUNT - len(v)
    for make, weight in kinds:
        v.extend(make() for _ in range(rest * weight // total))
    while len(v) < STR_COUNT:
        v.append(any_bits())
    return v


# -- texts for Val -----------------------------------------------------------

def midpoint_text(x):
    """The exact decimal halfway between x and the next double up, perhaps a
    hair above or below it."""
    getcontext().prec = 1200
    mid = (Decimal(x) + Decimal(next_up(x))) / 2
    text = format(mid, 'e') if abs(x) < 1e-30 or rng.random() < 0.5 else format(mid, 'f')
    if rng.random() < 0.3:
        mantissa, _, exp = text.partition('e')
        if '.' not in mantissa:
            mantissa += '.'
        mantissa += rng.choice(('0000000001', '0', '00000'))
        text = mantissa + ('e' + exp if exp else '')
    return text


def radix_text():
    letter = rng.choice('bBhHoOxX&1 ')
    alphabet = {'b': '01', 'h': '0123456789abcdefABCDEF', 'o': '01234567'}.get(letter.lower(), '0123456789')
    junk = '0123456789ABCDEFGHxyz -+.&\0\x80\xff'
    body = ''.join(rng.choice(alphabet) if rng.random() < 0.85 else rng.choice(junk)
                   for _ in range(rng.randint(0, 40)))
    return ('&' + letter + body).encode('latin-1')


def sign():
    return rng.choice(('', '', '-', '+'))


def grammar_text():
    """A text from the pieces of the decimal grammar, some of them broken."""
    blanks = ''.join(rng.choice(' \t\n\v\f\r') for _ in range(rng.choice((0, 0, 1, 3))))
    whole = ''.join(rng.choice('0123456789') for _ in range(rng.choice((0, 1, 1, 2, 5, 9, 17, 30))))
    frac = ''.join(rng.choice('0123456789') for _ in range(rng.choice((0, 1, 3, 8, 20))))
    point = rng.choice(('.', '.', '', ','))
    exp = ''
    if rng.random() < 0.5:
        exp = rng.choice('eE') + rng.choice(('', '+', '-', '--')) + str(rng.choice(
            (rng.randint(0, 400), rng.randint(0, 9), rng.randint(300, 330), 10 ** rng.randint(3, 25))))
        if rng.random() < 0.1:
            exp = exp[:rng.randint(1, len(exp))]
    junk = rng.choice(('', '', '', 'abc', ' 12', '.5', 'e5', 'x', '\0' + '99', '\x80', '%', ';'))
    return (blanks + sign() + whole + point + frac + exp + junk).encode('latin-1')


SPECIAL_TEXTS = [
    b'', b'&', b'&H', b'&H1F', b'&h1f', b'&B101', b'&O17', b'&X1', b'12abc', b'abc', b'&HFFFFFFFF',
    b'&H100000000', b'&H7FFFFFFF', b'&H80000000', b'&B102', b'&O789', b'&H 1 F', b'&H1F\0FF', b'&\0H1',
    b' &H1F', b'-&H1F', b'-0', b'+0', b'-', b'+', b'.', b'-.', b'.5', b'5.', b'-.5e1', b'.e1', b'e5',
    b'1e', b'1e+', b'1e-', b'1ex', b'1.e3', b'1..5', b'1.5.5', b'1,5', b'12 34', b'--5', b'+-5',
    b'- 5', b'\t\n\v\f\r 7', b'\xa07', b'\x007', b'inf', b'-inf', b'infinity', b'nan', b'NaN',
    b'0x1p3', b'0x10', b'1e309', b'-1e309', b'1e-400', b'4.9e-324', b'2.4703282292062327e-324',
    b'2.4703282292062328e-324', b'1.7976931348623157e308', b'1.7976931348623158e308',
    b'1.797693134862315807e308', b'2.2250738585072011e-308', b'2.2250738585072012e-308',
    b'1e99999999999999999999', b'1e-99999999999999999999', b'0e99999999999999999999',
    b'9007199254740993', b'9007199254740993.0000000000000000001', b'123456789', b'1234567890',
    b'-123456789', b'000000000000000000000000001.5', b'0.' + b'0' * 400 + b'1e400',
    b'1' * 400, b'1' * 400 + b'e-400', b'0.1', b'0.3', b'3.141592653589793238462643383279',
]


def val_texts(str_texts):
    t = list(SPECIAL_TEXTS)
    t += [s.encode() for s in rng.sample(str_texts, 15000)]
    t += [repr(any_bits()).encode() for _ in range(6000)]
    t += [repr(with_exponent(0, 2)).encode() for _ in range(1500)]
    t += [midpoint_text(with_exponent(1000, 1100)).encode() for _ in range(1500)]
    t += [midpoint_text(with_exponent(0, 1)).encode() for _ in range(150)]
    t += [midpoint_text(any_bits()).encode() for _ in range(300)]
    t += [radix_text() for _ in range(3000)]
    t += [grammar_text() for _ in range(7000)]
    t += [bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 12))) for _ in range(2000)]
    return [x for x in t if not (isinstance(x, float) and math.isnan(x))]


def escape(text):
    """Bytes outside printable ASCII, and "%", as %HH."""
    return ''.join(chr(c) if 0x21 <= c <= 0x7E and c != 0x25 else '%%%02X' % c for c in text) or '%'


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name('numbertext_reference.txt')
    values = str_values()
    lines = ['# Written by numbertext_reference.py; do not edit.',
             '# Str: the double\'s bits in hexadecimal, then Str of it.',
             '[Str]']
    texts = []
    for x in values:
        s = str_text(x)
        texts.append(s)
        lines.append('%x %s' % (bits(x), s))
    lines += ['# Val: the text (bytes outside "!" .. "~" and "%" as %HH; a lone "%" is empty),',
              '# then the bits of Val of it.', '[Val]']
    for text in val_texts(texts):
        lines.append('%s %x' % (escape(text), bits(val(text))))
    out.write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
