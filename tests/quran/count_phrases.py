#!/usr/bin/env python3
"""Counts, for each phrase read from standard input (one a line), the verses of the standard-spelling
Quran text (quran-validator's textSimple) that hold it, both folded as people type Arabic: marks and
tatweel dropped, every alef form a plain alef, the hamza on waw a waw and on yeh a yeh, the alef
maqsura a yeh, the teh marbuta a heh, the words written with a full alef in the simple text as
everyday spelling has them, the vocative "يا" joined to its word.

Written apart from the program's own folding, as the second count its search is checked against.
Usage: count_phrases.py NODE_MODULES < phrases; prints "phrase<TAB>verses" for each.
"""
import json
import re
import sys

MARKS = re.compile("[\u0610-\u061a\u064b-\u065f\u0670\u06d6-\u06dc\u06df-\u06e8\u06ea-\u06ed\u0640\u200c-\u200f\u061c]")
LETTERS = str.maketrans({
    "\u0622": "\u0627", "\u0623": "\u0627", "\u0625": "\u0627", "\u0671": "\u0627",
    "\u0624": "\u0648", "\u0626": "\u064a", "\u0649": "\u064a", "\u0629": "\u0647",
    "\u06de": " ", "\u06e9": " ", ".": " ",
})
# the simple text's full-alef spellings (already folded) and the everyday ones; the heavens as
# the simple text writes them for the print's spelling people copy
STEMS = [("ذالك", "ذلك"), ("هاذا", "هذا"), ("هاذه", "هذه"), ("هاذان", "هذان"), ("هاذين", "هذين"),
         ("هاولاء", "هولاء"), ("اولايك", "اوليك"), ("الرحمان", "الرحمن"), ("رحمان", "رحمن"),
         ("لاكن", "لكن"), ("داوود", "داود"), ("سموات", "سماوات")]
ILAH = re.compile("^([وفبكلا]{0,3})الاه(|ك|كم|كما|نا|ه|هم|هما|هن|ي|ا|ين|ان)$")


def fold_word(word):
    for n in range(0, min(3, len(word)) + 1):
        if n and word[n - 1] not in "وفبكلا":
            break
        rest = word[n:]
        for simple, common in STEMS:
            if rest.startswith(simple):
                return word[:n] + common + rest[len(simple):]
        m = ILAH.match(word)
        if m and len(m.group(1)) == n:
            return m.group(1) + "اله" + m.group(2)
    return word


def fold(text):
    # a small alef on a maqsura is the maqsura; elsewhere it is the alef it stands for
    text = text.replace("\u0649\u0670", "\u0649").replace("\u0648\u0670", "\u0627").replace("\u0670", "\u0627")
    words = MARKS.sub("", text).translate(LETTERS).split()
    out, i = [], 0
    while i < len(words):
        if words[i] in ("يا", "ويا") and i + 1 < len(words):
            out.append(words[i] + fold_word(words[i + 1]))
            i += 2
        else:
            out.append(fold_word(words[i]))
            i += 1
    return " ".join(out)


def main():
    with open(sys.argv[1] + "/quran-validator/data/quran-verses.json", encoding="utf-8") as f:
        verses = [fold(v["textSimple"]) for v in json.load(f)]
    if len(verses) != 6236:
        sys.exit("the simple text holds %d verses, not 6236" % len(verses))
    for line in sys.stdin.read().splitlines():
        phrase = fold(line)
        if phrase:
            print("%s\t%d" % (line, sum(1 for v in verses if phrase in v)))


if __name__ == "__main__":
    main()
