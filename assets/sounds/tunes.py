"""The three tunes as note lists. Each bar is one string of NOTE[:beats] tokens ("r" is a
rest, beats default to 1, every bar holds 4 beats); chords name the harmony of each bar
(two names split the bar in halves)."""

MENU = {
    "tempo": 120,
    "chords": ["C", "Am", "F", "G", "C", "Am", "F G", "C", "F", "G", "Em", "Am", "F", "G", "C", "C",
               "F", "G", "F", "G"],
    "melody": ["C5:0.5 E5:0.5 G5 E5 C5", "A4:0.5 C5:0.5 E5 C5 A4", "F4:0.5 A4:0.5 C5 A4 F5",
               "G5:1.5 F5:0.5 E5 D5", "E5:0.5 G5:0.5 C6 B5:0.5 A5:0.5 G5", "A5:0.5 G5:0.5 E5 C5 E5",
               "F5 A5 G5 B4", "C5:3 r", "A5:0.5 G5:0.5 F5 A5 C6", "B5:0.5 A5:0.5 G5 D5 G5",
               "G5:0.5 E5:0.5 B4 E5 G5", "A5:1.5 G5:0.5 E5 C5", "F5:0.5 E5:0.5 F5 A5 F5",
               "D5:0.5 E5:0.5 F5 G5 B5", "C6:2 G5 E5", "C5:0.5 D5:0.5 E5 G5 r",
               "A4:0.5 C5:0.5 F5 E5 D5", "B4:0.5 D5:0.5 G5 F5 D5", "A5 G5 F5 E5", "D5:2 G4:0.5 B4:0.5 D5"],
}

DRAWING = {
    "tempo": 84,
    "chords": ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "F", "C", "Bb", "C", "F", "C"],
    "melody": ["A4:2 C5 A4", "F4:2 A4 D5", "D5:1.5 C5:0.5 Bb4:2", "C5:3 r", "A4 C5 F5:2",
               "E5:1.5 C5:0.5 A4:2", "Bb4 D5 F5 D5", "E5:3 r", "D5:2 F5 E5", "D5:2 Bb4:2",
               "C5 A4 C5 F5", "E5:2 G5:2", "F5:1.5 D5:0.5 Bb4:2", "C5 E5 G5:2", "F5:3 r", "E5:2 C5:2"],
}

WORKSHOP = {
    "tempo": 112,
    "chords": ["G", "G", "C", "D", "G", "Em", "C", "D", "C", "D", "Bm", "Em", "C", "D", "G", "G",
               "Em", "C", "Am", "D"],
    "melody": ["G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4 r", "D5:0.5 E5:0.5 D5:0.5 B4:0.5 G4:2",
               "E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5 r", "F#5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:2",
               "B4:0.5 D5:0.5 G5:0.5 D5:0.5 B4 D5", "E5:0.5 G5:0.5 B5:0.5 G5:0.5 E5 r",
               "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C6 B5", "A5:2 F#5 D5",
               "G5:0.5 E5:0.5 C5 E5:0.5 G5:0.5 C6", "A5:0.5 F#5:0.5 D5 F#5:0.5 A5:0.5 D6",
               "B5:0.5 A5:0.5 F#5 D5 F#5", "G5:0.5 F#5:0.5 E5 B4 E5", "E5 G5 C6:0.5 B5:0.5 A5",
               "F#5:0.5 G5:0.5 A5 D5:2", "G5:0.5 D5:0.5 B4:0.5 D5:0.5 G5 B5", "G5:3 r",
               "E5:0.5 F#5:0.5 G5 B5 G5", "E5:0.5 D5:0.5 C5 E5 G5", "A5:0.5 G5:0.5 E5 C5 A4",
               "D5:0.5 E5:0.5 F#5:0.5 G5:0.5 A5 F#5"],
}
