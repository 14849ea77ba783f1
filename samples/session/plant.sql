-- The sample plant's network data: the demo builds plant.db from this text
-- when the database is not there yet. One statement per ";" at a line's end.
CREATE TABLE networks (network TEXT PRIMARY KEY, title TEXT NOT NULL);
INSERT INTO networks VALUES ('North', 'Northern supply');

CREATE TABLE stations (
  station TEXT PRIMARY KEY,
  network TEXT NOT NULL REFERENCES networks,
  name TEXT NOT NULL,
  capacity REAL
);
INSERT INTO stations VALUES
  ('S1', 'North', 'Upper reservoir', 1200.0),
  ('S2', 'North', 'Pumping station', 300.0),
  ('S3', 'North', 'Town tank', 450.0);

CREATE TABLE mains (
  main TEXT PRIMARY KEY,
  network TEXT NOT NULL REFERENCES networks,
  from_station TEXT NOT NULL REFERENCES stations,
  to_station TEXT NOT NULL REFERENCES stations,
  diameter INTEGER
);
INSERT INTO mains VALUES
  ('M1', 'North', 'S1', 'S2', 400),
  ('M2', 'North', 'S2', 'S3', 250);

-- A stored query: mains with their ends named.
CREATE VIEW named_mains AS
  SELECT m.main, m.from_station, m.to_station, a.name AS from_name, b.name AS to_name, m.diameter
  FROM mains m JOIN stations a ON a.station = m.from_station
  JOIN stations b ON b.station = m.to_station;
