// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The module's documentation (numpydoc), shown by help().
#pragma once

namespace df::python {

// A raw string literal ends at the first closing parenthesis followed by a double quote, so no
// text in these docstrings may contain that pair; such text needs a delimiter, as in R"x(...)x".
// As inline constexpr variables in a header, these constants have one definition however many
// translation units include them. The example's '  40,72 m', with its two leading blanks, is
// texts[1], "Höhe-max" in kResultDoc's order. It stays right only while the defaults in
// kSimulateDoc's signature line hold.
inline constexpr const char* kModuleDoc = R"(Druckflieger: the water-rocket model for notebooks.

The same model, the same German texts and the same numbers, bit for bit, as
the program's window and its headless tool ``druckflieger-cli --json``: each
call runs the window's Start after its start-up Start with the default
inputs, so a rocket that never lifts off keeps what that start-up left.

Inputs are given in the window's units (litres, grams, bar, centimetres) as
numbers or as field texts with the decimal comma (``"1,5"``); results come in
SI units (m^3, m, s, m/s).

Functions
---------
simulate     one Start: the seven results, the fill sweep, the flight
study        a parameter study over one or two inputs, on all cores
fit_cw       the stopwatch: the drag coefficient of a measured flight time
fit_trace    a measured flight's heights over time against the model, and
             the drag coefficient that fits them

Exceptions
----------
InputError   a field the window refuses (caption and reason)
FlightError  the German message of a computation that fails; ``grounded``
             is True for a rocket that does not lift off

Examples
--------
>>> import druckflieger
>>> druckflieger.simulate().texts[1]
'  40,72 m'
)";

// The first line, then "--" and a blank line, follow CPython's text-signature layout. The defaults
// written there repeat those of the Parameters section (volume 1.5, mass 214, pressure 6.0 and so
// on), so the two must change together. The 171 steps from 5 % to 90 % are half-percent steps: (90
// - 5) / 0.5 = 170 intervals, so 171 fills, the count kResultDoc gives for the sweep arrays. In
// the example, '  33,76 m' and round(r.max_height, 2) = 33.76 are the same apex as text and in SI
// units.
inline constexpr const char* kSimulateDoc =
    R"(simulate(volume=1.5, mass=214, pressure=6.0, rocket_diameter=9.0, nozzle_diameter=2.2, cw=0.7, *, model="basic", fill=None, launch_tube_length=0.0, launch_tube_diameter=2.0, discharge_coefficient=1.0, parachute_diameter=0, parachute_cw=0.8, parachute_opens="apex", optimise=None, contest=None, landing_speed=None)
--

Fly a water rocket: one click on the window's Start.

Each input is a number or the text of the window's field (decimal comma,
``"1,5"``); a number is read exactly as its shortest decimal text would be
read in the field, so ``simulate(volume=1.5)`` equals the tool's
``--volume=1,5``. The basic model sweeps the water fill from 5 % to 90 % of
the bottle in 171 steps, keeps the fill with the highest burnout velocity and
flies it.

Parameters
----------
volume : float or str, default 1.5
    Bottle volume in l.
mass : float or str, default 214
    Empty mass of the rocket (without water) in g.
pressure : float or str, default 6.0
    Overpressure of the air at launch in bar.
rocket_diameter : float or str, default 9.0
    Rocket diameter in cm.
nozzle_diameter : float or str, default 2.2
    Nozzle diameter in cm.
cw : float or str, default 0.7
    Drag coefficient, no unit.
model : {"basic", "extended"}, default "basic"
    The window's model, or the fuller one (absolute pressure, launch tube,
    nozzle losses, air pulse; double precision).
fill : float or str, optional
    Water filled in, in l: fly this fill instead of the best one.
launch_tube_length : float or str, default 0.0
    Launch tube length in cm (fuller model only; 0: no tube).
launch_tube_diameter : float or str, default 2.0
    Launch tube outer diameter in cm (fuller model only; read only with a
    tube), the tool's and the window's default.
discharge_coefficient : float or str, default 1.0
    Nozzle discharge coefficient, 0 < mu <= 1 (fuller model only).
parachute_diameter : float or str, default 0
    Canopy diameter in cm, laid flat (0: none). With a canopy the results are
    the flight with it, as the tool's seven lines.
parachute_cw : float or str, default 0.8
    Drag coefficient of the canopy, no unit.
parachute_opens : "apex" or float or str, default "apex"
    When the canopy opens: at the apex, or s after launch (a timer).
optimise : {"velocity", "height", "time"}, optional
    What chooses the best fill: burnout velocity (the basic model's own),
    apex height (the fuller model's own) or the longest flight time.
contest : {"flugzeit"}, optional
    The flight-time contest: 5 bar, bottle at most 1,5 l, at most 1 l of
    water. The sweep keeps to the water allowed; each broken limit is a German
    sentence in ``broken_limits``, and the flight is computed all the same.
landing_speed : float or str, optional
    A landing speed in m/s: ``parachute["required_diameter"]`` is the canopy
    diameter in m whose steady descent rate it is.

Returns
-------
Result
    The seven results in SI units (``optimal_fill`` m^3, ``max_height`` m,
    ``burnout_velocity`` m/s, ``flight_time``, ``ascent_time``,
    ``fall_time`` s, ``impact_velocity`` m/s, negative), the seven German
    ``texts`` (litres there), the sweep arrays and the ``phases``;
    ``trajectory()`` gives the flight over time. It pickles.

Raises
------
InputError
    A field the window refuses, e.g. ``"1.5"`` (point instead of comma) or a
    value not greater than 0; or a fill or launch-tube option the tool
    refuses, with the tool's caption and reason.
FlightError
    The computation fails (German message), or the rocket does not lift off
    (``grounded`` is True).
TypeError
    An input that is neither a number nor a text.
ValueError
    A launch-tube option or discharge coefficient with ``model="basic"``.

Examples
--------
>>> r = simulate(pressure="4,5")
>>> r.texts[1]
'  33,76 m'
>>> round(r.max_height, 2)
33.76
)";

// The signature takes the same keyword-only model options as simulate's except landing_speed. vary
// is the only positional parameter, and the six inputs that can be varied go to **fixed. kFitCwDoc
// and kFitTraceDoc list the same ten options, so a change to one of them is due in all four
// signature lines. The limit of 10 000 runs appears twice, under vary and under Raises. The
// example's four pressures give four rows; the third, 6 bar and the default, shows 40.72306, the
// apex of the module example's '  40,72 m'.
inline constexpr const char* kStudyDoc =
    R"(study(vary, *, model="basic", fill=None, launch_tube_length=0.0, launch_tube_diameter=2.0, discharge_coefficient=1.0, parachute_diameter=0, parachute_cw=0.8, parachute_opens="apex", optimise=None, contest=None, **fixed)
--

A parameter study: the full optimisation of ``simulate`` for every value of
one varied input, or for every pair of values of two (a grid, the second
varying fastest), spread over all cores, as the tool's ``--vary``.

Parameters
----------
vary : dict
    One or two of the keywords of ``simulate`` (``volume``, ``mass``,
    ``pressure``, ``rocket_diameter``, ``nozzle_diameter``, ``cw``), each
    with its values (numbers or field texts, in the window's units); at most
    10 000 runs in all.
model, fill, launch_tube_length, launch_tube_diameter, discharge_coefficient
    As in ``simulate``, for every run (the tool's ``--model`` and ``--fill``).
parachute_diameter, parachute_cw, parachute_opens, optimise, contest
    As in ``simulate``: every run flies the canopy and the criterion.
**fixed
    The other inputs of ``simulate``, as there (default: the window's).

Returns
-------
StudyTable
    Always this, with or without pandas: numpy columns by name
    (``table["max_height"]``), one row per run; ``to_dataframe()`` gives a
    pandas ``DataFrame``, ``columns`` the dict. The varied inputs (float64,
    window units), ``status`` (``"ok"``, ``"hebt nicht ab"`` or the run's
    German error; the module draws no charts, so a run whose chart the tool
    could not draw is ``"ok"`` here), and the results of the run in SI units
    as float32, NaN where the run failed: ``optimal_fill`` m^3 (the fill
    flown, as ``simulate``'s; the column was ``optimal_fill_l`` in litres
    before), ``max_height`` m, ``burnout_velocity`` m/s, ``flight_time``,
    ``ascent_time``, ``fall_time`` s, ``impact_velocity`` m/s.

Raises
------
InputError
    A fixed input (or model option) the window refuses, before the first
    run.
KeyboardInterrupt
    Ctrl-C: no further run starts; the exception's ``rows`` is the
    ``StudyTable`` of the runs finished before, in order.
TypeError, ValueError
    An unknown keyword, a keyword both varied and fixed, no values, or more
    than 10 000 runs.

Examples
--------
>>> s = study(vary={"pressure": [2, 4, 6, 8]})
>>> s["max_height"]
array([18.279743, 31.141909, 40.72306 , 48.296726], dtype=float32)
)";

// Bisection within 0.05 to 2 relies on the flight time falling as cw grows. For that reason a time
// outside the reachable span is a FlightError, and so is a time that hardly depends on cw.
// **inputs excludes cw because cw is what is fitted. Several stopwatch times stand for their mean:
// 4.1 and 4.3 are fitted as 4.2 s. With the default uncertainty of 0.1, cw_range then covers each
// cw whose shown flight time lies between 4.1 and 4.3 s.
inline constexpr const char* kFitCwDoc =
    R"(fit_cw(measured_flight_time, uncertainty=0.1, *, model="basic", fill=None, launch_tube_length=0.0, launch_tube_diameter=2.0, discharge_coefficient=1.0, parachute_diameter=0, parachute_cw=0.8, parachute_opens="apex", optimise=None, contest=None, **inputs)
--

The stopwatch: the drag coefficient cw whose computed total flight time
equals a measured one, as the tool's ``--measured-flight-time``. cw is
bisected within 0.05 to 2 (the flight time falls as cw grows) and given to
four decimals.

Parameters
----------
measured_flight_time : float, str or sequence
    Total flight time measured, in s, > 0; several stopwatch times (a
    sequence, or a text with ``;`` or blanks between, as the window's
    stopwatch field) stand for their mean.
uncertainty : float or str, default 0.1
    Uncertainty of the measured time in s, >= 0 (a hand-held stopwatch's).
model, fill, launch_tube_length, launch_tube_diameter, discharge_coefficient
    As in ``simulate``: the model whose flight time is fitted.
parachute_diameter, parachute_cw, parachute_opens, optimise, contest
    As in ``simulate``: each cw flies the canopy, for a flight timed under one.
**inputs
    The other inputs of ``simulate`` (not ``cw``).

Returns
-------
CwFit
    ``cw`` (float), ``cw_text`` (the field text, four decimals), the range
    of cw whose flight time lies within the uncertainty, and ``result``,
    the ``Result`` of that cw. It pickles.

Raises
------
FlightError
    No cw within 0.05 to 2 fits the time (the message says which flight
    times are possible), every cw fits it (the time hardly depends on cw),
    the rocket does not lift off (``grounded``), or a Start fails.
InputError
    A field the window refuses, or a measured time that is no positive
    number.
)";

// The attributes of what fit_cw returns. cw_range is judged on flight times rounded to hundredths
// of a second, as the window shows them, not on the unrounded times. cw is the float 1.4202 where
// cw_text is "1,4202" with the decimal comma; both keep the four decimals that kFitCwDoc promises.
// uncertainty_text is written with the comma too, as "±0,1 s".
inline constexpr const char* kCwFitDoc = R"(The stopwatch's answer.

Attributes
----------
cw : float
    The drag coefficient whose total flight time is closest to the measured
    one, to four decimals.
cw_text : str
    The same as the window's field takes it (``"1,4202"``).
cw_range : tuple of float
    The least and the greatest cw whose flight time, as the window shows it
    (hundredths of a second), lies within the measured time's uncertainty.
cw_range_texts : tuple of str
    The same as field texts.
measured_flight_time : float
    The measured time fitted, s: the mean of the times given.
uncertainty_text : str
    The uncertainty as the tool writes it before the range (``"±0,1 s"``).
result : Result
    The Start with the fitted cw.
)";

// The example builds its trace from the model itself. It flies simulate(cw=0.45) at 20000 points
// and samples it with np.arange(0, 8, 0.05), which gives 160 times at 20 Hz. The samples are
// shifted by one second, so the launch lies at t = 1, with height 0 before the launch and after
// landing. Fitting with the default cw of 0.7 recovers 0.45. max_deviation is negative because the
// rocket as given, with more drag, flies lower than the trace.
inline constexpr const char* kFitTraceDoc =
    R"(fit_trace(path_or_arrays, columns=None, *, model="basic", fill=None, launch_tube_length=0.0, launch_tube_diameter=2.0, discharge_coefficient=1.0, parachute_diameter=0, parachute_cw=0.8, parachute_opens="apex", optimise=None, contest=None, **inputs)
--

A measured flight held against the model, as the tool's
``--measured-trace``: the trace's apex and flight time, the deviations of
the rocket as given, and the drag coefficient cw whose heights fit the
trace's in least squares (within 0.05 to 2, four decimals).

The file is a table of an altimeter, a phone's barometer (phyphox) or a
video analysis (Tracker): its separator, decimal mark, header, units (s,
ms, m, ft, Pa, hPa) and the launch are found as the tool finds them; the
heights of a pressure column come from the barometric formula. The launch
is placed between samples and becomes t = 0. The file is only read.

Parameters
----------
path_or_arrays : str, os.PathLike or (times, heights)
    The file, or two sequences of the same length already read: times in
    s, heights in m (any level: the ground before the launch becomes 0).
    Pairs with a NaN are left out.
columns : (str or int, str or int), optional
    The time and height columns, as the tool's ``--trace-columns``: a
    header name without its unit (``("Time", "Height")``) or a number
    counted from 1; by default they are guessed. Only with a file.
model, fill, launch_tube_length, launch_tube_diameter, discharge_coefficient
    As in ``simulate``: the model held against the trace and fitted.
parachute_diameter, parachute_cw, parachute_opens, optimise, contest
    As in ``simulate``: the model flies the canopy, for a trace recorded under one.
**inputs
    The inputs of ``simulate``; ``cw`` is the one the deviations are of.

Returns
-------
TraceFit
    The tool's JSON object ``Trace`` in SI units, and the trace itself.
    It pickles.

Raises
------
InputError
    A file that cannot be read, with the German reason naming its line
    (counted from 1, header lines included) or the sample; a field the
    window refuses.
FlightError
    A computation that fails, or a rocket that does not lift off.
KeyboardInterrupt
    Ctrl-C stops the fit.

Examples
--------
>>> import druckflieger
>>> import numpy as np
>>> flight = druckflieger.simulate(cw=0.45).trajectory(points=20000)
>>> times = np.arange(0, 8, 0.05)  # s: 20 Hz, started 1 s before the launch
>>> heights = np.interp(times - 1, flight.time, flight.height, left=0, right=0)
>>> fit = druckflieger.fit_trace((times, heights))  # the rocket as given: cw 0.7
>>> fit.fitted_cw, fit.max_deviation < 0
(0.45, True)
)";

// The attributes of what fit_trace returns. rmse, mae and max_deviation share one sign convention,
// the model's height less the trace's, so a positive max_deviation means the model flies higher.
// All three are None when no sample lies between the launch and the end of the shorter flight.
// flight_time ends at the last sample when the trace does not come back to the launch level after
// the apex. The residual recipe under time and height subtracts in the same order as the
// deviations.
inline constexpr const char* kTraceFitDoc = R"(A measured trace against the model.

Attributes
----------
model : str
    ``"basic"`` or ``"extended"``: the model held against the trace.
points : int
    The samples read (pairs with a NaN left out).
apex : float
    The highest sample, m above the launch level.
apex_time : float
    Its time, s since launch.
flight_time : float
    s from the launch to the return to the launch level after the apex
    (between samples), or to the last sample.
rmse, mae, max_deviation : float or None
    The model's height less the trace's, in m, over the samples from the
    launch to the end of the shorter flight: root mean square, mean
    absolute, and the largest in absolute value with its sign (positive:
    the model flies higher). None where no sample lies in that span.
fitted_cw : float or None
    The cw that fits the trace in least squares, four decimals; None
    where no cw within 0.05 to 2 flies.
time, height : numpy.ndarray
    The trace: s since launch, m above the launch level; a residual plot
    is the model's ``trajectory`` interpolated at ``time`` less ``height``.
)";

// len gives the number of rows, while iterating gives the column names, so the two do not count
// the same things. to_dataframe needs pandas only when it is called, which lets study return this
// table with or without pandas installed.
inline constexpr const char* kStudyTableDoc = R"(The table of a study: numpy columns by name.

``table["max_height"]`` is a column, ``len(table)`` the number of rows,
``list(table)`` the column names, ``columns`` the dict of columns and
``to_dataframe()`` a pandas ``DataFrame`` of them (ImportError without
pandas). It pickles.
)";

// The dtypes of the sweep arrays differ by model: apex heights and burnout velocities are float32
// for the basic model and float64 for the fuller one, while sweep_water is float64 for both. With
// fill the fuller model has no sweep, so all three arrays are empty there. impact_velocity is
// signed (negative, downwards), while terminal_velocity is given as a positive speed. The phase
// names are German and differ by model: three for the basic model, five for the fuller one.
inline constexpr const char* kResultDoc = R"(The outcome of one Start, in SI units.

Attributes
----------
model : str
    ``"basic"`` or ``"extended"``.
optimal_fill : float
    Water of the best (or the chosen) fill, m^3.
max_height : float
    Apex height, m.
burnout_velocity : float
    Velocity at burnout, m/s.
flight_time : float
    Total flight time from launch to landing, s.
ascent_time : float
    Time from launch to the apex, s.
fall_time : float
    Time from the apex to landing, s.
impact_velocity : float
    Velocity at landing, m/s, negative (downwards).
burnout_height : float
    Height at burnout, m.
burnout_time : float
    Thrust duration, s.
terminal_velocity : float
    Terminal velocity of the rocket after burnout, m/s, positive.
texts : tuple of str
    The seven result texts as the window shows them: "opt. Füllung",
    "Höhe-max", "v-Brennschluss", "Gesamtflugzeit", "Steigzeit",
    "Fallzeit", "v-Aufschlag".
parameters : dict
    The inputs as the model reads them, SI units: ``drag_factor`` kg/m,
    ``volume`` m^3, ``empty_mass`` kg, ``nozzle_area`` m^2,
    ``overpressure`` Pa.
sweep_water : numpy.ndarray
    Water of each of the 171 fills of the sweep, m^3 (float64).
apex_heights : numpy.ndarray
    Apex height of each fill, m (float32 for the basic model, as it
    stores them; float64 for the fuller model).
burnout_velocities : numpy.ndarray
    Burnout velocity of each fill, m/s (float32 / float64 as above).
phases : list of Phase
    The flight phases in order: ``name`` (German: "Antrieb", "Steigflug",
    "Fall"; the fuller model "Startrohr", "Wasser", "Luftstoß",
    "Steigflug", "Fall"), ``end_time`` s, ``end_height`` m,
    ``end_velocity`` m/s.
energy : dict or None
    The fuller model's energy budget of the thrust phases, J:
    ``air_work``, ``rocket_kinetic``, ``exhaust``, ``drag_work``,
    ``potential``, ``landing_loss``; None for the basic model.

Notes
-----
With ``fill`` the basic model flies that fill after the window's sweep (the
sweep arrays stay those of the sweep); the fuller model then has no sweep
(empty arrays). The fuller model reads its inputs from the same texts in
extended precision; its arrays are float64.

A pickled result holds its inputs and flies them again when unpickled: the
same numbers, bit for bit, and a process pool returns results and errors.
)";

// In the text-signature layout, $self marks the receiver and / ends the positional-only part, so
// points is the only argument a caller passes. points = 200 gives 201 equally spaced samples.
// Because the phase ends (burnout, apex, landing) are added as samples of their own, the arrays
// can hold more than points + 1 entries.
inline constexpr const char* kTrajectoryDoc = R"(trajectory($self, /, points=200)
--

The flight over time.

Parameters
----------
points : int, default 200
    Number of equal time steps from launch to landing (``points + 1``
    samples, as the tool's ``--trajectory-csv``), 1 to 1 000 000.

Returns
-------
Trajectory
    A named tuple of numpy arrays ``time`` s, ``height`` m, ``velocity``
    m/s (positive upwards) and ``phase`` (the phase's German name), in time
    order, with the exact ends of the phases (burnout, apex, landing)
    included as samples of their own.

Raises
------
FlightError
    The flight laws fail for these results.
)";

} // namespace df::python
