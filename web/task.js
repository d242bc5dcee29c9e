// SPDX-License-Identifier: MIT
// Task: one exercise to work out alone, as the card "Selbst rechnen" has
// it. The exercise comes from aufgaben-blatt (--ueben S --ziehung I) in
// the words of the tutor; read back from them, it is checked here field by
// field: the coordinates of the division points P1 to Pn-1 and the
// distance between neighbouring ones, each typed as a whole number.
//
// Uses nothing. Offers Task: commandLine, read, wholeNumber, sought, check,
// given, step, point; under node too, for the tests.
'use strict';

const Task = (() => {
  // The text of one exercise as the tutor writes it: the segment, the
  // parts, the division points on one line, the two distances.
  const kExercise = new RegExp(
      '^Die Strecke zwischen A\\((-?\\d+) \\| (-?\\d+) \\| (-?\\d+)\\) ' +
      'und B\\((-?\\d+) \\| (-?\\d+) \\| (-?\\d+)\\)\\n' +
      'wird in (\\d+) gleiche Teile geteilt\\. Die Teilpunkte sind: \\n' +
      '((?:P\\d+\\(-?\\d+\\|-?\\d+\\|-?\\d+\\) )+)\\n' +
      'Der Abstand zwischen A und B ist: (\\d+)\\n' +
      'Der Abstand zwischen den Teilpunkte betraegt:(\\d+)\\n$');
  const kPoint = /P(\d+)\((-?\d+)\|(-?\d+)\|(-?\d+)\) /g;
  // What a field may hold to be a whole number: a sign ("-", the
  // typographic minus "−" or "+") and ASCII digits, blanks around them.
  const kWholeNumber = /^([-+\u2212]?)([0-9]+)$/;
  const kAxes = ['x', 'y', 'z'];

  // Takes the choice: lower and upper bound, the part counts (as --teile
  // takes them, '' for all), the start and the draw, each as the text to
  // pass on; returns the command line of aufgaben-blatt that draws that
  // exercise.
  function commandLine({lower, upper, parts, start, draw}) {
    return ['--von', lower, '--bis', upper, ...(parts === '' ? [] : ['--teile', parts]),
            '--ueben', start, '--ziehung', String(draw)];
  }

  // Takes the program's text of one exercise; returns the exercise:
  // {a, b (each [x, y, z]), parts, points (P0 to Pn, each [x, y, z]),
  // distance, partDistance, text}, or null when the text is none, or its
  // numbers do not agree with each other.
  function read(text) {
    const match = kExercise.exec(text);
    if (!match)
      return null;
    const numbers = match.slice(1, 8).map(Number);
    const [a, b, parts] = [numbers.slice(0, 3), numbers.slice(3, 6), numbers[6]];
    const points = [...match[8].matchAll(kPoint)].map((found) => found.slice(2).map(Number));
    const [distance, partDistance] = [Number(match[9]), Number(match[10])];
    const exercise = {a, b, parts, points, distance, partDistance, text};
    const moves = step(exercise);
    const agree = parts >= 2 && moves.every(Number.isInteger) &&
                  points.length === parts + 1 &&
                  [...match[8].matchAll(kPoint)].every((found, k) => Number(found[1]) === k) &&
                  points.every((p, k) => p.every((value, i) => value === a[i] + k * moves[i])) &&
                  partDistance * parts === distance &&
                  distance * distance === moves.reduce((sum, d) => sum + (d * parts) ** 2, 0);
    return agree ? exercise : null;
  }

  // Takes what was typed into a field; returns what it is: {kind: 'zahl',
  // value}, {kind: 'leer'} for nothing but blanks, or {kind: 'keine'} for
  // anything else.
  function wholeNumber(typed) {
    const text = typed.trim();
    if (text === '')
      return {kind: 'leer'};
    const match = kWholeNumber.exec(text);
    if (!match)
      return {kind: 'keine'};
    const size = Number(match[2]);
    return {kind: 'zahl', value: match[1] === '' || match[1] === '+' ? size : 0 - size};
  }

  // Takes an exercise; returns the fields sought, in their order: for each
  // division point between A and B its x, y and z ({name ("P1 x"), point
  // (1 to n - 1), axis, value}), then the distance between neighbouring
  // points ({name "Abstand", point 0, axis '', value}).
  function sought(exercise) {
    const fields = [];
    for (let k = 1; k < exercise.parts; ++k) {
      kAxes.forEach((axis, i) => fields.push({name: `P${k} ${axis}`, point: k, axis,
                                              value: exercise.points[k][i]}));
    }
    fields.push({name: 'Abstand', point: 0, axis: '', value: exercise.partDistance});
    return fields;
  }

  // Takes an exercise and what was typed into its fields, in the order of
  // sought; returns for each field 'richtig', 'falsch', 'keine' (no whole
  // number) or 'leer'.
  function check(exercise, typed) {
    return sought(exercise).map((field, at) => {
      const read = wholeNumber(typed[at] ?? '');
      if (read.kind !== 'zahl')
        return read.kind;
      return read.value === field.value ? 'richtig' : 'falsch';
    });
  }

  // Takes a point [x, y, z]; returns it as the program writes given
  // points, "(-5 | -4 | -3)".
  function point(coordinates) {
    return `(${coordinates.join(' | ')})`;
  }

  // Takes an exercise; returns its given values, "A(-5 | -4 | -3),
  // B(-2 | 2 | 3), n = 3".
  function given({a, b, parts}) {
    return `A${point(a)}, B${point(b)}, n = ${parts}`;
  }

  // Takes an exercise; returns the step from one division point to the
  // next, (B - A)/n, as [x, y, z].
  function step({a, b, parts}) {
    return a.map((value, i) => (b[i] - value) / parts);
  }

  return Object.freeze({commandLine, read, wholeNumber, sought, check, given, step, point});
})();

if (typeof module === 'object')
  module.exports = Task;
