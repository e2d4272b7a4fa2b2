"""The three tunes as note lists, each a song form of sections.

A section is a list of bars; every bar gives its harmony ("chords": one name, or two that split
the bar in halves), the tune ("melody") and the second voice ("counter"). A line of notes is
NOTE[:beats] tokens: "r" is a rest, beats default to 1, and every line fills the bar's 4 beats.
The form plays the sections in order, each with the layers named beside it (lead, counter,
bass, chords, drums, sparkle); after the last section the tune starts again from the first, so
the last bar leads back into the first."""


def bars(*rows):
    """Bars from (chords, melody, counter) rows."""
    return [{"chords": c, "melody": m, "counter": k} for c, m, k in rows]


# The title menu: bouncy, in C, a glockenspiel lead with a whistled second voice.
MENU = {
    "tempo": 120,
    "sections": {
        "intro": bars(
            ("C", "r:4", "E4:0.5 G4:0.5 C5:0.5 G4:0.5 E4:0.5 G4:0.5 C5:0.5 E5:0.5"),
            ("G", "r:2 G4:0.5 A4:0.5 B4:0.5 D5:0.5", "D5:2 r:2")),
        "A": bars(
            ("C", "G4:0.5 C5:0.5 E5 E5:0.5 D5:0.5 C5", "E4:2 G4:2"),
            ("Am", "A4 C5:0.5 E5:0.5 A5:2", "E4:2 C5:0.5 B4:0.5 A4"),
            ("F", "F5:0.5 E5:0.5 D5 C5 A4", "A4:2 C5:2"),
            ("G", "B4:0.5 C5:0.5 D5 G5:2", "G4:2 r:0.5 D5:0.5 B4:0.5 G4:0.5"),
            ("C", "G4:0.5 C5:0.5 E5 E5:0.5 D5:0.5 C5", "C5:2 G4:2"),
            ("Am", "A4 C5:0.5 E5:0.5 A5 G5", "C5:2 E5:2"),
            ("F G", "F5:0.5 A5:0.5 G5 F5:0.5 E5:0.5 D5", "C5:2 B4:2"),
            ("C", "C5:2 r G4", "r:2 G4:0.5 A4:0.5 B4:0.5 D5:0.5")),
        "B": bars(
            ("F", "A5:1.5 G5:0.5 F5 C5", "F4:2 A4:2"),
            ("G", "D5:0.5 E5:0.5 F5 G5:2", "B4:2 r:0.5 D5:0.5 B4:0.5 G4:0.5"),
            ("Em", "G5:1.5 A5:0.5 G5 E5", "G4:2 B4:2"),
            ("Am", "C5:0.5 D5:0.5 E5 A5:2", "C5:2 r:0.5 E5:0.5 C5:0.5 A4:0.5"),
            ("Dm", "F5:0.5 E5:0.5 D5 F5 A5", "A4:2 D5:2"),
            ("G", "G5:0.5 F5:0.5 E5 D5 B4", "B4:2 G4:2"),
            ("F", "A4:0.5 C5:0.5 F5 A5 F5", "C5:2 A4:2"),
            ("G", "D5:2 G4:0.5 B4:0.5 D5", "B4:2 D4:0.5 G4:0.5 B4")),
    },
    "form": [("intro", "chords bass sparkle counter"),
             ("A", "lead bass chords drums"),
             ("A", "lead counter bass chords drums"),
             ("B", "lead counter bass chords sparkle"),
             ("A", "lead counter bass chords drums sparkle")],
}

# The drawing board: calm, in F, a marimba tune over a pad and a gentle arpeggio, with a
# soft flute answering it.
DRAWING = {
    "tempo": 88,
    "sections": {
        "A": bars(
            ("F", "A4:2 C5 A4", "C4:2 F4:2"),
            ("Dm", "F4:2 A4 D5", "D4:2 F4:2"),
            ("Bb", "D5:1.5 C5:0.5 Bb4:2", "F4:2 D4:2"),
            ("C", "C5:3 r", "E4 G4 C5 Bb4"),
            ("F", "A4 C5 F5:2", "F4:2 A4:2"),
            ("Am", "E5:1.5 C5:0.5 A4:2", "C5:2 E4:2"),
            ("Bb C", "Bb4 D5 E5 G5", "F4:2 E4:2"),
            ("F", "F5:3 r", "A4 C5 A4 F4")),
        "B": bars(
            ("Dm", "D5:2 F5 E5", "F4:2 A4:2"),
            ("Bb", "D5:2 Bb4:2", "F4:2 r:0.5 D4:0.5 F4:0.5 G4:0.5"),
            ("F", "C5 A4 C5 F5", "A4:2 C5:2"),
            ("C", "E5:2 G5:2", "G4:2 C5:2"),
            ("Bb", "F5:1.5 D5:0.5 Bb4:2", "D5:2 r:0.5 D4:0.5 F4:0.5 D4:0.5"),
            ("C", "C5 E5 G5:2", "E4:2 G4:2"),
            ("Am Dm", "A5:1.5 G5:0.5 F5 D5", "C5:2 A4:2"),
            ("Gm C", "Bb4:1.5 A4:0.5 G4 C5", "D4:2 E4:2")),
        "coda": bars(
            ("Bb", "r:4", "D5:2 F5:2"),
            ("F", "r:4", "C5:2 A4:2"),
            ("Gm", "r:4", "Bb4:2 G4:2"),
            ("C", "r:4", "C5:2 E4:2")),
    },
    "form": [("A", "lead bass chords drums"),
             ("B", "lead counter bass chords drums"),
             ("A", "lead counter bass chords drums sparkle"),
             ("coda", "counter bass chords sparkle")],
}

# The monster workshop: playful, in G, a plucked tune with a bell answering in its gaps.
WORKSHOP = {
    "tempo": 112,
    "sections": {
        "A": bars(
            ("G", "G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4 r", "r:3 D5:0.5 E5:0.5"),
            ("G", "D5:0.5 E5:0.5 D5:0.5 B4:0.5 G4:2", "r:2 B5:0.5 A5:0.5 G5"),
            ("C", "E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5 r", "r:3 G5:0.5 A5:0.5"),
            ("D", "F#5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:2", "r:2 F#5:0.5 G5:0.5 A5"),
            ("G", "B4:0.5 D5:0.5 G5:0.5 D5:0.5 B4 D5", "G4:2 B4:2"),
            ("Em", "E5:0.5 G5:0.5 B5:0.5 G5:0.5 E5 r", "r:3 B5:0.5 G5:0.5"),
            ("C", "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C6 B5", "E4:2 G4:2"),
            ("D", "A5:2 F#5 D5", "r:2 A4:0.5 D5:0.5 F#5:0.5 A5:0.5")),
        "B": bars(
            ("C", "G5:0.5 E5:0.5 C5 E5:0.5 G5:0.5 C6", "E4:2 G4:2"),
            ("D", "A5:0.5 F#5:0.5 D5 F#5:0.5 A5:0.5 D6", "F#4:2 A4:2"),
            ("Bm", "B5:0.5 A5:0.5 F#5 D5 F#5", "D4:2 F#4:2"),
            ("Em", "G5:0.5 F#5:0.5 E5 B4 E5", "E4:2 G4:2"),
            ("C", "E5 G5 C6:0.5 B5:0.5 A5", "C5:2 E5:2"),
            ("D", "F#5:0.5 G5:0.5 A5 D5:2", "D5:2 r:0.5 A4:0.5 F#4:0.5 A4:0.5"),
            ("G", "G5:0.5 D5:0.5 B4:0.5 D5:0.5 G5 B5", "B4:2 D5:2"),
            ("G", "G5:3 r", "r:2 D5:0.5 C5:0.5 B4:0.5 A4:0.5")),
        "C": bars(
            ("Em", "E5:0.5 F#5:0.5 G5 B5 G5", "B4:2 E5:2"),
            ("C", "E5:0.5 D5:0.5 C5 E5 G5", "C5:2 G4:2"),
            ("Am", "A5:0.5 G5:0.5 E5 C5 A4", "A4:2 E5:2"),
            ("D", "D5:0.5 E5:0.5 F#5:0.5 G5:0.5 A5 F#5", "F#4:2 A4:2"),
            ("Em", "B4:0.5 C5:0.5 D5 E5 B4", "G5:2 E5:2"),
            ("C", "C5:0.5 E5:0.5 G5 E5 C5", "E5:2 G5:2"),
            ("Am D", "A4:0.5 C5:0.5 E5 F#5:0.5 E5:0.5 D5", "C5:2 A4:2"),
            ("D", "A4:2 r:2", "r:2 A4:0.5 B4:0.5 C5:0.5 F#5:0.5")),
    },
    "form": [("A", "lead bass chords drums"),
             ("B", "lead counter bass chords drums sparkle"),
             ("A", "lead counter bass chords drums"),
             ("C", "lead counter bass drums sparkle")],
}
